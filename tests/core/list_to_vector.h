#pragma once

// Lists compared with gtest's container matchers and equality: a copy as a
// std::vector, in list order.

#include "core/templates/list.h"

#include <vector>

template <class T>
std::vector<T> to_vector(const List<T> &p_list) {
	std::vector<T> out;
	for (const T &item : p_list) {
		out.push_back(item);
	}
	return out;
}
