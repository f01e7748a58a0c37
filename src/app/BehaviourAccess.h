// BehaviourAccess — behaviours, their fields and their operations by name, as the console reaches them.
#pragma once
#include <string>

#include "app/Reply.h"
#include "engine/Engine.h"

namespace ll {

// Each lookup gives what it names or throws a ConsoleError saying what is missing and what there is.
Behaviour& findBehaviour(const Engine& engine, ObjectId object, const std::string& kindName);
const FieldInfo& findField(const Behaviour& behaviour, const std::string& fieldName);
const OpInfo& findOperation(const BehaviourKind& kind, const std::string& opName);

// A field's value: number, boolean, string, an object's path (null for none), or an array of those.
Json readField(const Engine& engine, Behaviour& behaviour, const FieldInfo& field);
// Writes a number, boolean or string field from the text the console was given.
void writeField(Behaviour& behaviour, const FieldInfo& field, const std::string& text);

}  // namespace ll
