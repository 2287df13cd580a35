#include "core/math/expression_services.h"

ExpressionServices &expression_services() {
	static ExpressionServices services;
	return services;
}
