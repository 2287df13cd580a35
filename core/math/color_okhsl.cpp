// Okhsl: hue, saturation and lightness built on the Oklab colour space, after
// Björn Ottosson's published definition, in single precision with the engine's
// fixed constants.

#include "core/math/color.h"

namespace {

struct Lab {
	float L, a, b;
};
struct RGB {
	float r, g, b;
};
struct LC {
	float L, C;
};
struct ST {
	float S, T;
};
struct Cs {
	float C_0, C_mid, C_max;
};

RGB oklab_to_linear_srgb(const Lab &p_c) {
	const float l_ = p_c.L + 0.39633778f * p_c.a + 0.21580376f * p_c.b;
	const float m_ = p_c.L - 0.105561346f * p_c.a - 0.06385417f * p_c.b;
	const float s_ = p_c.L - 0.08948418f * p_c.a - 1.2914855f * p_c.b;
	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;
	return RGB{
		4.0767417f * l - 3.3077116f * m + 0.23096994f * s,
		-1.268438f * l + 2.6097574f * m - 0.34131938f * s,
		-0.0041960864f * l - 0.7034186f * m + 1.7076147f * s,
	};
}

Lab linear_srgb_to_oklab(const RGB &p_c) {
	const float l = Math::cbrt(0.41222146f * p_c.r + 0.53633255f * p_c.g + 0.051445995f * p_c.b);
	const float m = Math::cbrt(0.2119035f * p_c.r + 0.6806995f * p_c.g + 0.10739696f * p_c.b);
	const float s = Math::cbrt(0.08830246f * p_c.r + 0.28171885f * p_c.g + 0.6299787f * p_c.b);
	return Lab{
		0.21045426f * l + 0.7936178f * m - 0.004072047f * s,
		1.9779985f * l - 2.4285922f * m + 0.4505937f * s,
		0.025904037f * l + 0.78277177f * m - 0.80867577f * s,
	};
}

float srgb_to_linear(float p_c) {
	return p_c <= 0.04045f ? p_c / 12.92f : Math::pow((p_c + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float p_c) {
	return p_c <= 0.0031308f ? 12.92f * p_c : 1.055f * Math::pow(p_c, 0.41666666f) - 0.055f;
}

constexpr float TOE_K1 = 0.206f;
constexpr float TOE_K2 = 0.03f;
constexpr float TOE_K3 = 1.1708738f; // (1 + k1) / (1 + k2)

float toe(float p_x) {
	const float t = TOE_K3 * p_x - TOE_K1;
	return 0.5f * (t + Math::sqrt(t * t + 0.14050485f * p_x));
}

float toe_inv(float p_x) {
	return (p_x * p_x + TOE_K1 * p_x) / (TOE_K3 * (p_x + TOE_K2));
}

// Largest saturation for a unit hue direction (a, b) that stays in gamut:
// polynomial estimate per gamut edge, refined by one Halley step.
float compute_max_saturation(float p_a, float p_b) {
	float k0, k1, k2, k3, k4, wl, wm, ws;
	if (-1.8817033f * p_a - 0.8093649f * p_b > 1) {
		k0 = 1.1908628f, k1 = 1.7657673f, k2 = 0.5966264f, k3 = 0.755152f, k4 = 0.5677124f;
		wl = 4.0767417f, wm = -3.3077116f, ws = 0.23096994f;
	} else if (1.8144411f * p_a - 1.1944528f * p_b > 1) {
		k0 = 0.73956513f, k1 = -0.45954403f, k2 = 0.08285427f, k3 = 0.1254107f, k4 = 0.14503203f;
		wl = -1.268438f, wm = 2.6097574f, ws = -0.34131938f;
	} else {
		k0 = 1.3573365f, k1 = -0.00915799f, k2 = -1.1513021f, k3 = -0.50559604f, k4 = 0.00692167f;
		wl = -0.0041960864f, wm = -0.7034186f, ws = 1.7076147f;
	}
	float S = k0 + k1 * p_a + k2 * p_b + k3 * p_a * p_a + k4 * p_a * p_b;

	const float k_l = 0.39633778f * p_a + 0.21580376f * p_b;
	const float k_m = -0.105561346f * p_a - 0.06385417f * p_b;
	const float k_s = -0.08948418f * p_a - 1.2914855f * p_b;
	const float l_ = 1.0f + S * k_l;
	const float m_ = 1.0f + S * k_m;
	const float s_ = 1.0f + S * k_s;
	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;
	const float l_dS = 3.0f * k_l * l_ * l_;
	const float m_dS = 3.0f * k_m * m_ * m_;
	const float s_dS = 3.0f * k_s * s_ * s_;
	const float l_dS2 = 6.0f * k_l * k_l * l_;
	const float m_dS2 = 6.0f * k_m * k_m * m_;
	const float s_dS2 = 6.0f * k_s * k_s * s_;
	const float f = wl * l + wm * m + ws * s;
	const float f1 = wl * l_dS + wm * m_dS + ws * s_dS;
	const float f2 = wl * l_dS2 + wm * m_dS2 + ws * s_dS2;
	S = S - f * f1 / (f1 * f1 - 0.5f * f * f2);
	return S;
}

LC find_cusp(float p_a, float p_b) {
	const float S_cusp = compute_max_saturation(p_a, p_b);
	const RGB rgb_at_max = oklab_to_linear_srgb(Lab{ 1, S_cusp * p_a, S_cusp * p_b });
	float max = rgb_at_max.r > rgb_at_max.g ? rgb_at_max.r : rgb_at_max.g;
	max = max > rgb_at_max.b ? max : rgb_at_max.b;
	const float L_cusp = Math::cbrt(1.0f / max);
	return LC{ L_cusp, L_cusp * S_cusp };
}

// Chroma where the line of constant lightness L leaves the gamut.
float find_gamut_intersection(float p_a, float p_b, float p_L, const LC &p_cusp) {
	if (-(p_cusp.L - p_L) <= 0.0f) {
		return p_cusp.C * p_L / p_cusp.L; // Lower half: the triangle edge is exact.
	}
	// Upper half: estimate, then one Halley step per channel.
	float t = p_cusp.C * (p_L - 1.0f) / (p_cusp.L - 1.0f);
	const float k_l = 0.39633778f * p_a + 0.21580376f * p_b;
	const float k_m = -0.105561346f * p_a - 0.06385417f * p_b;
	const float k_s = -0.08948418f * p_a - 1.2914855f * p_b;
	const float l_dt = k_l;
	const float m_dt = k_m;
	const float s_dt = k_s;
	const float C = t;
	const float l_ = p_L + C * k_l;
	const float m_ = p_L + C * k_m;
	const float s_ = p_L + C * k_s;
	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;
	const float ldt = 3 * l_dt * l_ * l_;
	const float mdt = 3 * m_dt * m_ * m_;
	const float sdt = 3 * s_dt * s_ * s_;
	const float ldt2 = 6 * l_dt * l_dt * l_;
	const float mdt2 = 6 * m_dt * m_dt * m_;
	const float sdt2 = 6 * s_dt * s_dt * s_;

	const float weights[3][3] = {
		{ 4.0767417f, -3.3077116f, 0.23096994f },
		{ -1.268438f, 2.6097574f, -0.34131938f },
		{ -0.0041960864f, -0.7034186f, 1.7076147f },
	};
	float step = FLT_MAX;
	for (const auto &w : weights) {
		const float f = w[0] * l + w[1] * m + w[2] * s - 1;
		const float f1 = w[0] * ldt + w[1] * mdt + w[2] * sdt;
		const float f2 = w[0] * ldt2 + w[1] * mdt2 + w[2] * sdt2;
		const float u = f1 / (f1 * f1 - 0.5f * f * f2);
		const float channel_step = u >= 0.0f ? -f * u : FLT_MAX;
		step = channel_step < step ? channel_step : step;
	}
	return t + step;
}

ST get_ST_mid(float a_, float b_) {
	const float S = 0.11516993f +
			1.0f / (7.4477897f + 4.1590123f * b_ +
						   a_ * (-2.1955736f + 1.751984f * b_ + a_ * (-2.1370494f - 10.02301f * b_ + a_ * (-4.2489457f + 5.387708f * b_ + 4.69891f * a_))));
	const float T = 0.11239642f +
			1.0f / (1.6132032f - 0.6812438f * b_ +
						   a_ * (0.40370613f + 0.9014812f * b_ + a_ * (-0.27087942f + 0.6122399f * b_ + a_ * (0.00299215f - 0.45399567f * b_ - 0.14661872f * a_))));
	return ST{ S, T };
}

Cs get_Cs(float p_L, float a_, float b_) {
	const LC cusp = find_cusp(a_, b_);
	const float C_max = find_gamut_intersection(a_, b_, p_L, cusp);
	const ST st_max{ cusp.C / cusp.L, cusp.C / (1.0f - cusp.L) };
	const float lower = p_L * st_max.S;
	const float upper = (1.0f - p_L) * st_max.T;
	const float k = C_max / (lower < upper ? lower : upper);

	const ST st_mid = get_ST_mid(a_, b_);
	float C_a = p_L * st_mid.S;
	float C_b = (1.0f - p_L) * st_mid.T;
	const float C_mid = 0.9f * k * Math::sqrt(Math::sqrt(1.0f / (1.0f / (C_a * C_a * C_a * C_a) + 1.0f / (C_b * C_b * C_b * C_b))));

	C_a = p_L * 0.4f;
	C_b = (1.0f - p_L) * 0.8f;
	const float C_0 = Math::sqrt(1.0f / (1.0f / (C_a * C_a) + 1.0f / (C_b * C_b)));
	return Cs{ C_0, C_mid, C_max };
}

constexpr float MID = 0.8f;
constexpr float MID_INV = 1.25f;
constexpr float ONE_MINUS_MID = 0.19999999f;

// NaN or negative gives 0, above 1 gives 1: the getters always answer in range.
float safe_unit(float p_v) {
	if (!(p_v > 0.0f)) {
		return 0.0f;
	}
	return p_v > 1.0f ? 1.0f : p_v;
}

// Clamp to [0, 1] that lets NaN through.
float clamp_unit(float p_v) {
	return p_v < 0.0f ? 0.0f : (p_v > 1.0f ? 1.0f : p_v);
}

struct Okhsl {
	float h, s, l;
};

Okhsl srgb_to_okhsl(const Color &p_c) {
	const Lab lab = linear_srgb_to_oklab(RGB{ srgb_to_linear(p_c.r), srgb_to_linear(p_c.g), srgb_to_linear(p_c.b) });
	const float C = Math::sqrt(lab.a * lab.a + lab.b * lab.b);
	const float a_ = lab.a / C;
	const float b_ = lab.b / C;
	const float L = lab.L;
	const float h = 0.5f + 0.5f * Math::atan2(-lab.b, -lab.a) / 3.1415927f;

	const Cs cs = get_Cs(L, a_, b_);
	float s;
	if (C < cs.C_mid) {
		const float k_1 = MID * cs.C_0;
		const float k_2 = 1.0f - k_1 / cs.C_mid;
		s = MID * C / (k_1 + k_2 * C);
	} else {
		const float k_1 = ONE_MINUS_MID * cs.C_mid * cs.C_mid * MID_INV * MID_INV / cs.C_0;
		const float k_2 = 1.0f - k_1 / (cs.C_max - cs.C_mid);
		s = MID + ONE_MINUS_MID * (C - cs.C_mid) / (k_1 + k_2 * (C - cs.C_mid));
	}
	return Okhsl{ h, s, toe(L) };
}

} // namespace

float Color::get_ok_hsl_h() const {
	return safe_unit(srgb_to_okhsl(*this).h);
}

float Color::get_ok_hsl_s() const {
	return safe_unit(srgb_to_okhsl(*this).s);
}

float Color::get_ok_hsl_l() const {
	return safe_unit(srgb_to_okhsl(*this).l);
}

void Color::set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	RGB rgb;
	if (p_l == 1.0f) {
		rgb = RGB{ 1, 1, 1 };
	} else if (p_l == 0.0f) {
		rgb = RGB{ 0, 0, 0 };
	} else {
		const float a_ = Math::cos(6.2831855f * p_h);
		const float b_ = Math::sin(6.2831855f * p_h);
		const float L = toe_inv(p_l);
		const Cs cs = get_Cs(L, a_, b_);
		float C;
		if (p_s < MID) {
			const float t = MID_INV * p_s;
			const float k_1 = MID * cs.C_0;
			const float k_2 = 1.0f - k_1 / cs.C_mid;
			C = t * k_1 / (1.0f - k_2 * t);
		} else {
			const float t = (p_s - MID) / ONE_MINUS_MID;
			const float k_0 = cs.C_mid;
			const float k_1 = ONE_MINUS_MID * cs.C_mid * cs.C_mid * MID_INV * MID_INV / cs.C_0;
			const float k_2 = 1.0f - k_1 / (cs.C_max - cs.C_mid);
			C = k_0 + t * k_1 / (1.0f - k_2 * t);
		}
		const RGB linear = oklab_to_linear_srgb(Lab{ L, C * a_, C * b_ });
		rgb = RGB{ linear_to_srgb(linear.r), linear_to_srgb(linear.g), linear_to_srgb(linear.b) };
	}
	r = clamp_unit(rgb.r);
	g = clamp_unit(rgb.g);
	b = clamp_unit(rgb.b);
	a = clamp_unit(p_alpha);
}
