#include "core/templates/rb_tree.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"

// Constant-initialised, so it is ready before any tree of any static object exists.
RBNode rb_tree_sentinel = { RBNode::BLACK, &rb_tree_sentinel, &rb_tree_sentinel, &rb_tree_sentinel, nullptr, nullptr };

void RBTreeBase::_set_color(RBNode *p_node, int32_t p_color) {
	ERR_FAIL_COND(p_node == _data._nil && p_color == RED);
	p_node->color = p_color;
}

void RBTreeBase::_rotate_left(RBNode *p_node) {
	RBNode *r = p_node->right;
	p_node->right = r->left;
	if (r->left != _data._nil) {
		r->left->parent = p_node;
	}
	r->parent = p_node->parent;
	if (p_node == p_node->parent->left) {
		p_node->parent->left = r;
	} else {
		p_node->parent->right = r;
	}
	r->left = p_node;
	p_node->parent = r;
}

void RBTreeBase::_rotate_right(RBNode *p_node) {
	RBNode *l = p_node->left;
	p_node->left = l->right;
	if (l->right != _data._nil) {
		l->right->parent = p_node;
	}
	l->parent = p_node->parent;
	if (p_node == p_node->parent->right) {
		p_node->parent->right = l;
	} else {
		p_node->parent->left = l;
	}
	l->right = p_node;
	p_node->parent = l;
}

RBNode *RBTreeBase::_successor(RBNode *p_node) const {
	RBNode *node = p_node;
	if (node->right != _data._nil) {
		node = node->right;
		while (node->left != _data._nil) {
			node = node->left;
		}
		return node;
	}
	RBNode *parent = node->parent;
	while (parent != _data._root && node == parent->right) {
		node = parent;
		parent = parent->parent;
	}
	return parent == _data._root ? nullptr : parent;
}

RBNode *RBTreeBase::_predecessor(RBNode *p_node) const {
	RBNode *node = p_node;
	if (node->left != _data._nil) {
		node = node->left;
		while (node->right != _data._nil) {
			node = node->right;
		}
		return node;
	}
	RBNode *parent = node->parent;
	while (parent != _data._root && node == parent->left) {
		node = parent;
		parent = parent->parent;
	}
	return parent == _data._root ? nullptr : parent;
}

void RBTreeBase::_create_root() {
	if (_data._root != nullptr) {
		return;
	}
	RBNode *root = memnew(RBNode);
	root->color = RBNode::BLACK;
	root->parent = _data._nil;
	root->left = _data._nil;
	root->right = _data._nil;
	_data._root = root;
}

void RBTreeBase::_free_root() {
	if (_data._root != nullptr) {
		memdelete(_data._root);
		_data._root = nullptr;
	}
}

void RBTreeBase::_attach_new_node(RBNode *p_parent, RBNode *p_node, bool p_as_left) {
	p_node->color = RBNode::RED;
	p_node->left = _data._nil;
	p_node->right = _data._nil;
	p_node->parent = p_parent;
	if (p_parent == _data._root || p_as_left) {
		p_parent->left = p_node;
	} else {
		p_parent->right = p_node;
	}

	p_node->_next = _successor(p_node);
	p_node->_prev = _predecessor(p_node);
	if (p_node->_next != nullptr) {
		p_node->_next->_prev = p_node;
	}
	if (p_node->_prev != nullptr) {
		p_node->_prev->_next = p_node;
	}

	_data.size_cache++;
	_insert_rb_fix(p_node);
	_set_color(_data._root->left, RBNode::BLACK);
}

void RBTreeBase::_insert_rb_fix(RBNode *p_new_node) {
	RBNode *node = p_new_node;
	// The dummy root is black, so the loop stops below the real root at the latest.
	while (node->parent->color == RBNode::RED) {
		RBNode *parent = node->parent;
		RBNode *grandparent = parent->parent;
		if (parent == grandparent->left) {
			RBNode *uncle = grandparent->right;
			if (uncle->color == RBNode::RED) {
				_set_color(parent, RBNode::BLACK);
				_set_color(uncle, RBNode::BLACK);
				_set_color(grandparent, RBNode::RED);
				node = grandparent;
			} else {
				if (node == parent->right) {
					node = parent;
					_rotate_left(node);
					parent = node->parent;
				}
				_set_color(parent, RBNode::BLACK);
				_set_color(grandparent, RBNode::RED);
				_rotate_right(grandparent);
			}
		} else {
			RBNode *uncle = grandparent->left;
			if (uncle->color == RBNode::RED) {
				_set_color(parent, RBNode::BLACK);
				_set_color(uncle, RBNode::BLACK);
				_set_color(grandparent, RBNode::RED);
				node = grandparent;
			} else {
				if (node == parent->left) {
					node = parent;
					_rotate_right(node);
					parent = node->parent;
				}
				_set_color(parent, RBNode::BLACK);
				_set_color(grandparent, RBNode::RED);
				_rotate_left(grandparent);
			}
		}
	}
}

bool RBTreeBase::_erase(RBNode *p_node) {
	RBNode *p = p_node;
	// The node actually unlinked: `p` itself when it has at most one real child, else its successor.
	RBNode *rp = ((p->left == _data._nil) || (p->right == _data._nil)) ? p : p->_next;
	if (unlikely(rp == _data._nil)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"rp == _data._nil\" is true.");
		return false;
	}
	RBNode *node = (rp->left == _data._nil) ? rp->right : rp->left;

	RBNode *sibling;
	if (rp == rp->parent->left) {
		rp->parent->left = node;
		sibling = rp->parent->right;
	} else {
		rp->parent->right = node;
		sibling = rp->parent->left;
	}

	if (node->color == RBNode::RED) {
		// A lone child is always red: it takes rp's place and rp's blackness.
		node->parent = rp->parent;
		_set_color(node, RBNode::BLACK);
	} else if (rp->color == RBNode::BLACK && rp->parent != _data._root) {
		_erase_fix_rb(sibling);
	}

	if (rp != p) {
		// The successor takes the removed node's place, children and colour.
		rp->left = p->left;
		rp->right = p->right;
		rp->parent = p->parent;
		rp->color = p->color;
		if (p->left != _data._nil) {
			p->left->parent = rp;
		}
		if (p->right != _data._nil) {
			p->right->parent = rp;
		}
		if (p == p->parent->left) {
			p->parent->left = rp;
		} else {
			p->parent->right = rp;
		}
	}

	if (p->_next != nullptr) {
		p->_next->_prev = p->_prev;
	}
	if (p->_prev != nullptr) {
		p->_prev->_next = p->_next;
	}
	_data.size_cache--;
	if (unlikely(_data._nil->color == RED)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"_data._nil->color == RED\" is true.");
	}
	return true;
}

void RBTreeBase::_erase_fix_rb(RBNode *p_sibling) {
	// The black height under `parent` on the side opposite `sibling` is one short.
	RBNode *real_root = _data._root->left;
	RBNode *node = _data._nil;
	RBNode *sibling = p_sibling;
	RBNode *parent = sibling->parent;

	while (node != real_root) {
		if (sibling->color == RBNode::RED) {
			_set_color(sibling, RBNode::BLACK);
			_set_color(parent, RBNode::RED);
			if (sibling == parent->left) {
				_rotate_right(parent);
				sibling = parent->left;
			} else {
				_rotate_left(parent);
				sibling = parent->right;
			}
		}

		if (sibling->left->color == RBNode::BLACK && sibling->right->color == RBNode::BLACK) {
			_set_color(sibling, RBNode::RED);
			if (parent->color == RBNode::RED) {
				_set_color(parent, RBNode::BLACK);
				break;
			}
			node = parent;
			parent = node->parent;
			sibling = (node == parent->left) ? parent->right : parent->left;
			real_root = _data._root->left;
		} else {
			if (sibling == parent->right) {
				if (sibling->right->color == RBNode::BLACK) {
					_set_color(sibling->left, RBNode::BLACK);
					_set_color(sibling, RBNode::RED);
					_rotate_right(sibling);
					sibling = parent->right;
				}
				_set_color(sibling, parent->color);
				_set_color(parent, RBNode::BLACK);
				_set_color(sibling->right, RBNode::BLACK);
				_rotate_left(parent);
			} else {
				if (sibling->left->color == RBNode::BLACK) {
					_set_color(sibling->right, RBNode::BLACK);
					_set_color(sibling, RBNode::RED);
					_rotate_left(sibling);
					sibling = parent->left;
				}
				_set_color(sibling, parent->color);
				_set_color(parent, RBNode::BLACK);
				_set_color(sibling->left, RBNode::BLACK);
				_rotate_right(parent);
			}
			break;
		}
	}

	ERR_FAIL_COND(_data._nil->color != BLACK);
}

RBNode *RBTreeBase::_front() const {
	if (_data._root == nullptr) {
		return nullptr;
	}
	RBNode *e = _data._root->left;
	if (e == _data._nil) {
		return nullptr;
	}
	while (e->left != _data._nil) {
		e = e->left;
	}
	return e;
}

RBNode *RBTreeBase::_back() const {
	if (_data._root == nullptr) {
		return nullptr;
	}
	RBNode *e = _data._root->left;
	if (e == _data._nil) {
		return nullptr;
	}
	while (e->right != _data._nil) {
		e = e->right;
	}
	return e;
}

int RBTreeBase::_black_height(const RBNode *p_node, bool &r_ok) const {
	if (p_node == _data._nil) {
		return 1;
	}
	if (p_node->color == RBNode::RED && (p_node->left->color == RBNode::RED || p_node->right->color == RBNode::RED)) {
		r_ok = false;
	}
	if (p_node->left != _data._nil && p_node->left->parent != p_node) {
		r_ok = false;
	}
	if (p_node->right != _data._nil && p_node->right->parent != p_node) {
		r_ok = false;
	}
	const int left = _black_height(p_node->left, r_ok);
	const int right = _black_height(p_node->right, r_ok);
	if (left != right) {
		r_ok = false;
	}
	return left + (p_node->color == RBNode::BLACK ? 1 : 0);
}

bool RBTreeBase::_is_valid() const {
	const RBNode *nil = _data._nil;
	if (nil->color != RBNode::BLACK || nil->left != nil || nil->right != nil || nil->parent != nil) {
		return false;
	}
	if (_data._root == nullptr) {
		return _data.size_cache == 0;
	}
	const RBNode *real_root = _data._root->left;
	if (real_root != nil && real_root->color != RBNode::BLACK) {
		return false;
	}
	bool ok = true;
	_black_height(real_root, ok);
	// The thread must visit exactly `size_cache` nodes, each the tree successor of the one before.
	int count = 0;
	const RBNode *prev = nullptr;
	for (const RBNode *e = _front(); e != nullptr; e = e->_next) {
		if (e->_prev != prev || count > _data.size_cache) {
			return false;
		}
		if (e->_next != nullptr && e->_next != _successor(const_cast<RBNode *>(e))) {
			return false;
		}
		prev = e;
		count++;
	}
	return ok && count == _data.size_cache && _back() == prev;
}
