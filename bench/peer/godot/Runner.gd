# Runs down its lane each physics step; past the end it is replaced by a fresh one a lane's length back.
extends Area

var speed = 20.0
var lanes = null

func _physics_process(delta):
	translation.z -= speed * delta
	if translation.z < lanes.end():
		lanes.respawn(translation + Vector3(0, 0, lanes.lane_length))
		queue_free()
