# Counts the runners that enter and leave it.
extends Area

var entries = 0
var exits = 0

func _ready():
	connect("area_entered", self, "_on_entered")
	connect("area_exited", self, "_on_exited")

func _on_entered(_area):
	entries += 1

func _on_exited(_area):
	exits += 1
