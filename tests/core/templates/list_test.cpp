#include "core/templates/list.h"

#include "core/error_capture.h"
#include "core/list_to_vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Checks the links and the count against the values, walking both ways.
template <typename T>
void expect_consistent(const List<T> &p_list, const std::vector<T> &p_expected) {
	EXPECT_EQ(p_list.size(), int(p_expected.size()));
	EXPECT_EQ(to_vector(p_list), p_expected);
	std::vector<T> backwards;
	for (const typename List<T>::Element *e = p_list.back(); e != nullptr; e = e->prev()) {
		backwards.insert(backwards.begin(), e->get());
	}
	EXPECT_EQ(backwards, p_expected);
	if (p_expected.empty()) {
		EXPECT_TRUE(p_list.is_empty());
		EXPECT_EQ(p_list.front(), nullptr);
		EXPECT_EQ(p_list.back(), nullptr);
	} else {
		EXPECT_EQ(p_list.front()->prev(), nullptr);
		EXPECT_EQ(p_list.back()->next(), nullptr);
	}
}

TEST(List, FirstPushCreatesHeaderLastEraseFreesIt) {
	List<int> list;
	EXPECT_TRUE(list.is_empty());
	EXPECT_EQ(list.size(), 0);
	List<int>::Element *e = list.push_back(7);
	EXPECT_EQ(list.front(), e);
	EXPECT_EQ(list.back(), e);
	EXPECT_EQ(list.size(), 1);
	EXPECT_TRUE(list.erase(e));
	EXPECT_TRUE(list.is_empty()); // the header is gone
	list.push_back(8);
	expect_consistent(list, { 8 });
}

TEST(List, EraseFrontBackAndMiddle) {
	struct Case {
		int erase_index;
		std::vector<int> remaining;
	};
	const Case cases[] = { { 0, { 2, 3, 4 } }, { 3, { 1, 2, 3 } }, { 1, { 1, 3, 4 } }, { 2, { 1, 2, 4 } } };
	for (const Case &c : cases) {
		List<int> list;
		std::vector<List<int>::Element *> elements;
		for (int v : { 1, 2, 3, 4 }) {
			elements.push_back(list.push_back(v));
		}
		EXPECT_TRUE(list.erase(elements[c.erase_index]));
		expect_consistent(list, c.remaining);
	}
}

TEST(List, ErasingThroughTheWrongListIsReportedAndRefused) {
	List<int> a;
	List<int> b;
	a.push_back(1);
	List<int>::Element *a2 = a.push_back(2);
	b.push_back(3);
	ErrorCapture capture;
	EXPECT_FALSE(b.erase(a2));
	EXPECT_TRUE(capture.has("Condition \"p_I->data != this\" is true. Returning: false"));
	expect_consistent(a, { 1, 2 });
	expect_consistent(b, { 3 });

	// Erasing from an empty list or a null element: false without a report.
	capture.reports.clear();
	List<int> empty;
	EXPECT_FALSE(empty.erase(a2));
	EXPECT_FALSE(a.erase(static_cast<List<int>::Element *>(nullptr)));
	EXPECT_TRUE(capture.reports.empty());
	expect_consistent(a, { 1, 2 });
}

TEST(List, InsertMoveReverseAndFind) {
	List<int> list = { 1, 2, 3 };
	List<int>::Element *two = list.find(2);
	ASSERT_NE(two, nullptr);
	list.insert_before(two, 10);
	list.insert_after(two, 20);
	expect_consistent(list, { 1, 10, 2, 20, 3 });
	list.move_to_front(list.back());
	expect_consistent(list, { 3, 1, 10, 2, 20 });
	list.move_to_back(list.front());
	expect_consistent(list, { 1, 10, 2, 20, 3 });
	list.reverse();
	expect_consistent(list, { 3, 20, 2, 10, 1 });
	EXPECT_TRUE(list.erase(20));
	EXPECT_FALSE(list.erase(99));
	list.pop_front();
	list.pop_back();
	expect_consistent(list, { 2, 10 });
	list.push_front(0);
	expect_consistent(list, { 0, 2, 10 });
}

TEST(List, SortRelinksWithoutMovingElements) {
	List<int> list;
	std::vector<List<int>::Element *> elements;
	const int values[] = { 5, 3, 9, 1, 7, 3, 0, 12, 4, 8, 2, 6, 11, 10, 15, 13, 14, 16, -1 };
	for (int v : values) {
		elements.push_back(list.push_back(v));
	}
	list.sort();
	std::vector<int> expected(std::begin(values), std::end(values));
	std::sort(expected.begin(), expected.end());
	expect_consistent(list, expected);
	EXPECT_EQ(elements[3]->get(), 1); // handles still hold their own values
}

TEST(List, CopyAndDestroyReleaseValues) {
	auto shared = std::make_shared<int>(5);
	{
		List<std::shared_ptr<int>> list;
		list.push_back(shared);
		list.push_back(shared);
		List<std::shared_ptr<int>> copy(list);
		EXPECT_EQ(shared.use_count(), 5);
		copy.clear();
		EXPECT_EQ(shared.use_count(), 3);
		List<std::shared_ptr<int>> moved(std::move(list));
		EXPECT_TRUE(list.is_empty());
		EXPECT_EQ(moved.size(), 2);
	}
	EXPECT_EQ(shared.use_count(), 1);

	List<std::string> names = { "a", "b" };
	List<std::string> other;
	other = names;
	EXPECT_TRUE(other == names);
}

} // namespace
