#include "core/math/math_funcs.h"

namespace Math {

double ease(double x, double curve) {
	if (x < 0.0) {
		x = 0.0;
	} else if (x > 1.0) {
		x = 1.0;
	}
	if (curve > 0.0) {
		if (curve < 1.0) {
			return 1.0 - ::pow(1.0 - x, 1.0 / curve);
		}
		return ::pow(x, curve);
	}
	if (curve < 0.0) {
		// In-out: the two halves mirror each other around (0.5, 0.5).
		if (x < 0.5) {
			return ::pow(x * 2.0, -curve) * 0.5;
		}
		return (1.0 - ::pow(1.0 - (x - 0.5) * 2.0, -curve)) * 0.5 + 0.5;
	}
	return 0.0; // Zero or NaN curve.
}

int step_decimals_capped(double step) {
	static const double thresholds[] = {
		0.9999, 0.09999, 0.009999, 0.0009999, 9.999e-05,
		9.999e-06, 9.999e-07, 9.999e-08, 9.999e-09, 9.999e-10,
	};
	if (step < 1e-13) {
		return 16;
	}
	const double a = ::fabs(step);
	const double fraction = a - (double)to_int32(a);
	for (int i = 0; i < 10; i++) {
		if (fraction >= thresholds[i]) {
			return i;
		}
	}
	return 0;
}

} // namespace Math
