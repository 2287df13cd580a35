#pragma once

/// Turning direction of quarter turns and arcs, engine-wide (scripts see it among the global constants).
enum ClockDirection {
	CLOCKWISE = 0,
	COUNTERCLOCKWISE = 1,
};
