#pragma once

// `List<T>`: the engine's doubly linked list.
//
// Elements stay at a fixed address while others come and go, and callers may
// keep element handles. An empty list holds one null pointer: the header
// (first, last, count) is created by the first insertion and freed with the
// last element. Every element points back to its list's header, so erasing an
// element through the wrong list is reported and refused instead of
// corrupting both lists.
//
// Not synchronised: the owner serialises access.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/sort_array.h"

#include <initializer_list>
#include <utility>

/// Doubly linked list with owner-checked element handles (see the file comment).
template <typename T>
class List {
	struct _Data;

public:
	/// One element: the value and its neighbours. Owned by its list.
	class Element {
		friend class List<T>;
		friend struct List<T>::_Data;

		T value;
		Element *next_ptr = nullptr;
		Element *prev_ptr = nullptr;
		_Data *data = nullptr;

		template <typename... Args>
		explicit Element(Args &&...p_args) :
				value(std::forward<Args>(p_args)...) {}

	public:
		/// The element after this one, null at the back.
		_FORCE_INLINE_ Element *next() { return next_ptr; }
		_FORCE_INLINE_ const Element *next() const { return next_ptr; }
		/// The element before this one, null at the front.
		_FORCE_INLINE_ Element *prev() { return prev_ptr; }
		_FORCE_INLINE_ const Element *prev() const { return prev_ptr; }

		/// The stored value.
		_FORCE_INLINE_ T &get() { return value; }
		_FORCE_INLINE_ const T &get() const { return value; }
		_FORCE_INLINE_ T &operator*() { return value; }
		_FORCE_INLINE_ const T &operator*() const { return value; }
		_FORCE_INLINE_ T *operator->() { return &value; }
		_FORCE_INLINE_ const T *operator->() const { return &value; }
		/// Replaces the stored value.
		_FORCE_INLINE_ void set(const T &p_value) { value = p_value; }

		/// Erases this element from the list that owns it.
		void erase() { data->erase(this); }
	};

private:
	/// The list header: ends and element count.
	struct _Data {
		Element *first = nullptr;
		Element *last = nullptr;
		int size_cache = 0;

		/// Unlinks and destroys `p_I`, which must belong to this header.
		bool erase(Element *p_I) {
			ERR_FAIL_NULL_V(p_I, false);
			ERR_FAIL_COND_V(p_I->data != this, false);

			if (first == p_I) {
				first = p_I->next_ptr;
			}
			if (last == p_I) {
				last = p_I->prev_ptr;
			}
			if (p_I->prev_ptr != nullptr) {
				p_I->prev_ptr->next_ptr = p_I->next_ptr;
			}
			if (p_I->next_ptr != nullptr) {
				p_I->next_ptr->prev_ptr = p_I->prev_ptr;
			}
			memdelete(p_I);
			size_cache--;
			return true;
		}
	};

	_Data *_data = nullptr;

	_Data *_ensure_data() {
		if (_data == nullptr) {
			_data = memnew(_Data);
		}
		return _data;
	}

	/// Frees the header once the last element has gone.
	void _release_data_if_empty() {
		if (_data != nullptr && _data->size_cache == 0) {
			memdelete(_data);
			_data = nullptr;
		}
	}

	template <typename... Args>
	Element *_make_element(Args &&...p_args) {
		Element *n = memnew(Element(std::forward<Args>(p_args)...));
		n->data = _ensure_data();
		return n;
	}

	void _link_back(Element *n) {
		n->prev_ptr = _data->last;
		n->next_ptr = nullptr;
		if (_data->last != nullptr) {
			_data->last->next_ptr = n;
		}
		_data->last = n;
		if (_data->first == nullptr) {
			_data->first = n;
		}
		_data->size_cache++;
	}

	void _link_front(Element *n) {
		n->next_ptr = _data->first;
		n->prev_ptr = nullptr;
		if (_data->first != nullptr) {
			_data->first->prev_ptr = n;
		}
		_data->first = n;
		if (_data->last == nullptr) {
			_data->last = n;
		}
		_data->size_cache++;
	}

public:
	/// The front element, null when empty.
	_FORCE_INLINE_ Element *front() { return _data ? _data->first : nullptr; }
	_FORCE_INLINE_ const Element *front() const { return _data ? _data->first : nullptr; }
	/// The back element, null when empty.
	_FORCE_INLINE_ Element *back() { return _data ? _data->last : nullptr; }
	_FORCE_INLINE_ const Element *back() const { return _data ? _data->last : nullptr; }

	/// Number of elements.
	_FORCE_INLINE_ int size() const { return _data ? _data->size_cache : 0; }
	/// True when the list holds nothing (and therefore owns no memory).
	_FORCE_INLINE_ bool is_empty() const { return _data == nullptr; }

	/// Appends a copy of `p_value`; the new element.
	Element *push_back(const T &p_value) {
		Element *n = _make_element(p_value);
		_link_back(n);
		return n;
	}
	/// Appends `p_value` by move; the new element.
	Element *push_back(T &&p_value) {
		Element *n = _make_element(std::move(p_value));
		_link_back(n);
		return n;
	}
	/// Prepends a copy of `p_value`; the new element.
	Element *push_front(const T &p_value) {
		Element *n = _make_element(p_value);
		_link_front(n);
		return n;
	}

	/// Removes the back element, if any.
	void pop_back() {
		if (_data != nullptr && _data->last != nullptr) {
			erase(_data->last);
		}
	}
	/// Removes the front element, if any.
	void pop_front() {
		if (_data != nullptr && _data->first != nullptr) {
			erase(_data->first);
		}
	}

	/// Inserts a copy of `p_value` before `p_next` (at the back when `p_next` is null).
	/// Null when `p_next` belongs to another list.
	Element *insert_before(Element *p_next, const T &p_value) {
		if (p_next == nullptr) {
			return push_back(p_value);
		}
		ERR_FAIL_COND_V(p_next->data != _data, nullptr);
		Element *n = _make_element(p_value);
		n->next_ptr = p_next;
		n->prev_ptr = p_next->prev_ptr;
		if (p_next->prev_ptr != nullptr) {
			p_next->prev_ptr->next_ptr = n;
		} else {
			_data->first = n;
		}
		p_next->prev_ptr = n;
		_data->size_cache++;
		return n;
	}

	/// Inserts a copy of `p_value` after `p_prev` (at the front when `p_prev` is null).
	/// Null when `p_prev` belongs to another list.
	Element *insert_after(Element *p_prev, const T &p_value) {
		if (p_prev == nullptr) {
			return push_front(p_value);
		}
		ERR_FAIL_COND_V(p_prev->data != _data, nullptr);
		Element *n = _make_element(p_value);
		n->prev_ptr = p_prev;
		n->next_ptr = p_prev->next_ptr;
		if (p_prev->next_ptr != nullptr) {
			p_prev->next_ptr->prev_ptr = n;
		} else {
			_data->last = n;
		}
		p_prev->next_ptr = n;
		_data->size_cache++;
		return n;
	}

	/// The first element holding a value equal to `p_value`, or null.
	template <typename V>
	Element *find(const V &p_value) {
		for (Element *it = front(); it != nullptr; it = it->next_ptr) {
			if (it->value == p_value) {
				return it;
			}
		}
		return nullptr;
	}
	template <typename V>
	const Element *find(const V &p_value) const {
		return const_cast<List *>(this)->find(p_value);
	}

	/// Unlinks and destroys `p_I`. False when the list is empty, `p_I` is null
	/// or `p_I` belongs to another list (that last case is reported; neither list changes).
	bool erase(Element *p_I) {
		if (_data == nullptr || p_I == nullptr) {
			return false;
		}
		const bool ret = _data->erase(p_I);
		_release_data_if_empty();
		return ret;
	}
	bool erase(const Element *p_I) { return erase(const_cast<Element *>(p_I)); }

	/// Erases the first element equal to `p_value`; false when there is none.
	template <typename V>
	bool erase(const V &p_value)
		requires(!std::is_convertible_v<V, const Element *>)
	{
		Element *e = find(p_value);
		return e != nullptr && erase(e);
	}

	/// True when some element equals `p_value`.
	template <typename V>
	bool has(const V &p_value) const { return find(p_value) != nullptr; }

	/// Erases every element (the header goes with the last one).
	void clear() {
		while (front() != nullptr) {
			erase(front());
		}
	}

	/// Appends copies of every element of `p_list`.
	void push_back_list(const List &p_list) {
		for (const Element *e = p_list.front(); e != nullptr; e = e->next_ptr) {
			push_back(e->value);
		}
	}

	/// Moves `p_I` (an element of this list) to the front.
	void move_to_front(Element *p_I) {
		ERR_FAIL_COND(_data == nullptr || p_I == nullptr || p_I->data != _data);
		if (_data->first == p_I) {
			return;
		}
		_unlink(p_I);
		_data->size_cache--;
		_link_front(p_I);
	}
	/// Moves `p_I` (an element of this list) to the back.
	void move_to_back(Element *p_I) {
		ERR_FAIL_COND(_data == nullptr || p_I == nullptr || p_I->data != _data);
		if (_data->last == p_I) {
			return;
		}
		_unlink(p_I);
		_data->size_cache--;
		_link_back(p_I);
	}

	/// Reverses the order of the elements (no element moves in memory).
	void reverse() {
		if (_data == nullptr) {
			return;
		}
		Element *e = _data->first;
		while (e != nullptr) {
			Element *next = e->next_ptr;
			std::swap(e->next_ptr, e->prev_ptr);
			e = next;
		}
		std::swap(_data->first, _data->last);
	}

	/// Sorts with `<` (not stable). Elements keep their addresses; only the links change.
	void sort() { sort_custom<_DefaultComparator<T>>(); }

	/// Sorts with the comparator `C` (a strict "less than" with `operator()`).
	template <typename C>
	void sort_custom() {
		const int s = size();
		if (s < 2) {
			return;
		}
		Element **aux = memnew_arr(Element *, static_cast<size_t>(s));
		int idx = 0;
		for (Element *e = _data->first; e != nullptr; e = e->next_ptr) {
			aux[idx++] = e;
		}
		SortArray<Element *, _ElementComparator<C>> sorter;
		sorter.sort(aux, s);
		for (int i = 0; i < s; i++) {
			aux[i]->prev_ptr = i > 0 ? aux[i - 1] : nullptr;
			aux[i]->next_ptr = i + 1 < s ? aux[i + 1] : nullptr;
		}
		_data->first = aux[0];
		_data->last = aux[s - 1];
		memdelete_arr(aux);
	}

	// Iteration ---------------------------------------------------------------

	/// Walks the values front to back.
	struct Iterator {
		_FORCE_INLINE_ T &operator*() const { return E->value; }
		_FORCE_INLINE_ T *operator->() const { return &E->value; }
		_FORCE_INLINE_ Iterator &operator++() {
			E = E->next_ptr;
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const Iterator &p_it) const { return E == p_it.E; }
		explicit Iterator(Element *p_E) :
				E(p_E) {}

	private:
		Element *E = nullptr;
	};
	/// Read-only form of `Iterator`.
	struct ConstIterator {
		_FORCE_INLINE_ const T &operator*() const { return E->value; }
		_FORCE_INLINE_ const T *operator->() const { return &E->value; }
		_FORCE_INLINE_ ConstIterator &operator++() {
			E = E->next_ptr;
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const ConstIterator &p_it) const { return E == p_it.E; }
		explicit ConstIterator(const Element *p_E) :
				E(p_E) {}

	private:
		const Element *E = nullptr;
	};

	_FORCE_INLINE_ Iterator begin() { return Iterator(front()); }
	_FORCE_INLINE_ Iterator end() { return Iterator(nullptr); }
	_FORCE_INLINE_ ConstIterator begin() const { return ConstIterator(front()); }
	_FORCE_INLINE_ ConstIterator end() const { return ConstIterator(nullptr); }

	// Construction ----------------------------------------------------------------

	List() = default;
	List(std::initializer_list<T> p_init) {
		for (const T &value : p_init) {
			push_back(value);
		}
	}
	List(const List &p_list) { push_back_list(p_list); }
	List(List &&p_list) noexcept :
			_data(p_list._data) {
		p_list._data = nullptr;
	}
	void operator=(const List &p_list) {
		if (this == &p_list) {
			return;
		}
		clear();
		push_back_list(p_list);
	}
	void operator=(List &&p_list) noexcept {
		if (this == &p_list) {
			return;
		}
		clear();
		_data = p_list._data;
		p_list._data = nullptr;
	}

	/// True when both lists hold equal values in the same order.
	bool operator==(const List &p_list) const {
		if (size() != p_list.size()) {
			return false;
		}
		const Element *a = front();
		const Element *b = p_list.front();
		for (; a != nullptr; a = a->next_ptr, b = b->next_ptr) {
			if (!(a->value == b->value)) {
				return false;
			}
		}
		return true;
	}

	~List() {
		clear();
		if (_data != nullptr) {
			// The header outlived its elements: its count disagrees with its links.
			ERR_FAIL_COND(_data->size_cache);
		}
	}

private:
	template <typename C>
	struct _ElementComparator {
		C less;
		_FORCE_INLINE_ bool operator()(const Element *p_a, const Element *p_b) const { return less(p_a->value, p_b->value); }
	};

	/// Detaches `p_I` from its neighbours and the ends (the count is left to the caller).
	void _unlink(Element *p_I) {
		if (_data->first == p_I) {
			_data->first = p_I->next_ptr;
		}
		if (_data->last == p_I) {
			_data->last = p_I->prev_ptr;
		}
		if (p_I->prev_ptr != nullptr) {
			p_I->prev_ptr->next_ptr = p_I->next_ptr;
		}
		if (p_I->next_ptr != nullptr) {
			p_I->next_ptr->prev_ptr = p_I->prev_ptr;
		}
		p_I->next_ptr = nullptr;
		p_I->prev_ptr = nullptr;
	}
};
