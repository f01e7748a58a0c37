# Lays out 30 zones and N runners as ll_peer_bench does, runs PEER_STEPS physics steps, prints one JSON
# line with the time per frame and the zones' counts, and quits. PEER_N and PEER_STEPS come from the
# environment. Runners and zones are Areas with the default monitoring and layers: each notices every
# other area, as a trigger volume of ours notices every collider.
extends Spatial

const Runner = preload("res://Runner.tscn")
const Zone = preload("res://Zone.tscn")

var count = 200
var steps_wanted = 3000
var lane_length = 100.0
var lane_spacing = 3.0
var zones_per_lane = 10
var zone_spacing = 8.0

var zones = []
var steps = 0
var frames = -1
var start_usec = 0

func _ready():
	count = int(OS.get_environment("PEER_N")) if OS.has_environment("PEER_N") else count
	steps_wanted = int(OS.get_environment("PEER_STEPS")) if OS.has_environment("PEER_STEPS") else steps_wanted
	for lane in range(3):
		for k in range(zones_per_lane):
			var zone = Zone.instance()
			zone.translation = Vector3(lane_x(lane), 0, zone_spacing * (k - (zones_per_lane - 1) * 0.5))
			add_child(zone)
			zones.append(zone)
	var per_lane = (count + 2) / 3
	for i in range(count):
		var z = lane_length * 0.5 - 0.137 - lane_length * float(i / 3) / per_lane
		respawn(Vector3(lane_x(i % 3), 0, z))

func lane_x(lane):
	return lane_spacing * (lane - 1)

func end():
	return -lane_length * 0.5

func respawn(at):
	var runner = Runner.instance()
	runner.lanes = self
	runner.translation = at
	add_child(runner)

func _physics_process(_delta):
	steps += 1

func _process(_delta):
	# The first frame lays everything out; the clock starts after it, as ll_peer_bench's does.
	frames += 1
	if frames == 0:
		start_usec = OS.get_ticks_usec()
		return
	if steps < steps_wanted:
		return
	var elapsed = OS.get_ticks_usec() - start_usec
	var entries = 0
	var exits = 0
	for zone in zones:
		entries += zone.entries
		exits += zone.exits
	print('{"engine":"godot","n":%d,"steps":%d,"frames":%d,"usPerFrame":%.2f,"entries":%d,"exits":%d}' % [count, steps, frames, float(elapsed) / frames, entries, exits])
	get_tree().quit()
