// Node paths: parsing, shared records, text form and path arithmetic.

#include "core/string/node_path.h"

#include "core/error/error_macros.h"
#include "core/os/mutex.h"
#include "core/os/memory.h"


namespace {

// Serialises the one-time filling of the joined-name caches of shared
// records, which any number of threads may request at once. Taken before the
// name table's lock, never while holding it.
BinaryMutex cache_mutex;

bool is_dot(const StringName &p_name) {
	return p_name == ".";
}

bool is_dot_dot(const StringName &p_name) {
	return p_name == "..";
}

} // namespace

// Shared record ---------------------------------------------------------------

bool NodePath::Data::take_reference() {
	uint32_t count = refcount.load(std::memory_order_relaxed);
	while (count != 0) {
		if (refcount.compare_exchange_weak(count, count + 1, std::memory_order_acquire, std::memory_order_relaxed)) {
			return true;
		}
	}
	return false;
}

void NodePath::_release() {
	if (data != nullptr && data->refcount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		// Members go in reverse order: joined sub-names, joined names,
		// sub-names, names (the names do nothing once the table is gone).
		memdelete(data);
	}
	data = nullptr;
}

void NodePath::_copy_from(const NodePath &p_other) {
	data = nullptr;
	if (p_other.data != nullptr && p_other.data->take_reference()) {
		data = p_other.data;
	}
}

NodePath &NodePath::operator=(const NodePath &p_other) {
	if (this != &p_other) {
		_release();
		_copy_from(p_other);
	}
	return *this;
}

NodePath &NodePath::operator=(NodePath &&p_other) noexcept {
	if (this != &p_other) {
		_release();
		data = p_other.data;
		p_other.data = nullptr;
	}
	return *this;
}

// Construction ----------------------------------------------------------------

NodePath::NodePath(const String &p_text) {
	const int length = p_text.length();
	if (length == 0) {
		return;
	}
	const char32_t *text = p_text.get_data();
	const bool absolute = text[0] == '/';

	int colon = -1;
	for (int i = 0; i < length; i++) {
		if (text[i] == ':') {
			colon = i;
			break;
		}
	}
	const int names_end = colon >= 0 ? colon : length;

	// Sub-names: every piece between ":" must hold text; only an empty piece
	// at the very end (a trailing ":") is allowed, and ignored.
	Vector<StringName> subpath;
	if (colon >= 0) {
		int from = colon + 1;
		for (int i = colon + 1; i <= length; i++) {
			if (i < length && text[i] != ':') {
				continue;
			}
			if (i == from) {
				if (i == length) {
					break;
				}
				ERR_FAIL_MSG("Invalid NodePath '" + p_text + "'.");
			}
			subpath.push_back(StringName(String(text + from, i - from)));
			from = i + 1;
		}
	}

	// Names: the runs between "/" (repeated or trailing "/" add nothing).
	Vector<StringName> path;
	int from = 0;
	for (int i = 0; i <= names_end; i++) {
		if (i < names_end && text[i] != '/') {
			continue;
		}
		if (i > from) {
			path.push_back(StringName(String(text + from, i - from)));
		}
		from = i + 1;
	}

	if (path.is_empty() && subpath.is_empty() && !absolute) {
		return;
	}
	data = memnew(Data);
	data->absolute = absolute;
	data->subpath = subpath;
	data->path = path;
}

NodePath::NodePath(const Vector<StringName> &p_names, bool p_absolute) :
		NodePath(p_names, Vector<StringName>(), p_absolute) {}

NodePath::NodePath(const Vector<StringName> &p_names, const Vector<StringName> &p_subnames, bool p_absolute) {
	if (p_names.is_empty() && p_subnames.is_empty() && !p_absolute) {
		return;
	}
	data = memnew(Data);
	data->path = p_names;
	data->subpath = p_subnames;
	data->absolute = p_absolute;
}

// Access ----------------------------------------------------------------------

StringName NodePath::get_name(int p_idx) const {
	ERR_FAIL_NULL_V(data, StringName());
	ERR_FAIL_INDEX_V(p_idx, data->path.size(), StringName());
	return data->path[p_idx];
}

StringName NodePath::get_subname(int p_idx) const {
	ERR_FAIL_NULL_V(data, StringName());
	ERR_FAIL_INDEX_V(p_idx, data->subpath.size(), StringName());
	return data->subpath[p_idx];
}

Vector<StringName> NodePath::get_names() const {
	return data != nullptr ? data->path : Vector<StringName>();
}

Vector<StringName> NodePath::get_subnames() const {
	return data != nullptr ? data->subpath : Vector<StringName>();
}

StringName NodePath::_join(const Vector<StringName> &p_names, char32_t p_separator) {
	String joined;
	for (int i = 0; i < int(p_names.size()); i++) {
		if (i > 0) {
			joined += p_separator;
		}
		joined += String(p_names[i]);
	}
	return StringName(joined);
}

StringName NodePath::get_concatenated_names() const {
	ERR_FAIL_NULL_V(data, StringName());
	if (!data->concatenated_path_ready.load(std::memory_order_acquire)) {
		MutexLock lock(cache_mutex);
		if (!data->concatenated_path_ready.load(std::memory_order_relaxed)) {
			data->concatenated_path = _join(data->path, '/');
			data->concatenated_path_ready.store(true, std::memory_order_release);
		}
	}
	return data->concatenated_path;
}

StringName NodePath::get_concatenated_subnames() const {
	ERR_FAIL_NULL_V(data, StringName());
	if (!data->concatenated_subpath_ready.load(std::memory_order_acquire)) {
		MutexLock lock(cache_mutex);
		if (!data->concatenated_subpath_ready.load(std::memory_order_relaxed)) {
			data->concatenated_subpath = _join(data->subpath, ':');
			data->concatenated_subpath_ready.store(true, std::memory_order_release);
		}
	}
	return data->concatenated_subpath;
}

// Path arithmetic -------------------------------------------------------------

NodePath NodePath::rel_path_to(const NodePath &p_np) const {
	ERR_FAIL_COND_V(!is_absolute(), NodePath());
	ERR_FAIL_COND_V(!p_np.is_absolute(), NodePath());

	const Vector<StringName> &from = data->path;
	const Vector<StringName> &to = p_np.data->path;
	const int from_count = int(from.size());
	const int to_count = int(to.size());
	int common = 0;
	while (common < from_count && common < to_count && from[common] == to[common]) {
		common++;
	}

	Vector<StringName> names;
	const StringName up("..");
	for (int i = common; i < from_count; i++) {
		names.push_back(up);
	}
	for (int i = common; i < to_count; i++) {
		names.push_back(to[i]);
	}
	if (names.is_empty()) {
		names.push_back(StringName("."));
	}
	return NodePath(names, p_np.data->subpath, false);
}

NodePath NodePath::get_as_property_path() const {
	if (data == nullptr || data->path.is_empty()) {
		return *this;
	}
	String joined;
	for (int i = 0; i < int(data->path.size()); i++) {
		if (i > 0) {
			joined += '/';
		}
		joined += String(data->path[i]);
	}
	Vector<StringName> subnames;
	subnames.push_back(StringName(joined));
	subnames.append_array(data->subpath);
	return NodePath(Vector<StringName>(), subnames, false);
}

NodePath NodePath::slice(int p_begin, int p_end) const {
	const int name_count = get_name_count();
	const int total = get_total_name_count();
	int begin = p_begin < -total ? -total : (p_begin > total ? total : p_begin);
	int end = p_end < -total ? -total : (p_end > total ? total : p_end);
	if (begin < 0) {
		begin += total;
	}
	if (end < 0) {
		end += total;
	}
	if (data == nullptr) {
		return NodePath();
	}
	const Vector<StringName> names = data->path.slice(begin, end);
	const int sub_begin = begin - name_count > 0 ? begin - name_count : 0;
	const int sub_end = end - name_count > 0 ? end - name_count : 0;
	const Vector<StringName> subnames = data->subpath.slice(sub_begin, sub_end);
	return NodePath(names, subnames, data->absolute && begin == 0);
}

void NodePath::normalize_names() {
	if (data == nullptr) {
		return;
	}
	Vector<StringName> names = data->path;
	bool changed = false;
	int i = 0;
	while (i < int(names.size()) && names.size() > 1) {
		if (is_dot(names[i])) {
			names.remove_at(i);
			changed = true;
			continue;
		}
		if (is_dot_dot(names[i]) && i > 0 && !is_dot(names[i - 1]) && !is_dot_dot(names[i - 1])) {
			names.remove_at(i);
			names.remove_at(i - 1);
			changed = true;
			i--;
			if (names.is_empty()) {
				names.push_back(StringName("."));
				break;
			}
			continue;
		}
		i++;
	}
	if (!changed) {
		return;
	}
	// A fresh record: other copies keep the old names, and the caches (hash
	// and joined names) start out invalid.
	NodePath result(names, data->subpath, data->absolute);
	*this = std::move(result);
}

NodePath NodePath::normalized() const {
	NodePath result = *this;
	result.normalize_names();
	return result;
}

// Hash, text and equality -----------------------------------------------------

uint32_t NodePath::hash() const {
	if (data == nullptr) {
		return 0;
	}
	if (data->hash_cache_valid.load(std::memory_order_relaxed)) {
		return data->hash_cache.load(std::memory_order_relaxed);
	}
	uint32_t h = data->absolute ? 1 : 0;
	for (const StringName &name : data->path) {
		h ^= name.hash();
	}
	for (const StringName &name : data->subpath) {
		h ^= name.hash();
	}
	data->hash_cache.store(h, std::memory_order_relaxed);
	data->hash_cache_valid.store(true, std::memory_order_relaxed);
	return h;
}

NodePath::operator String() const {
	if (data == nullptr) {
		return String();
	}
	String text;
	if (data->absolute) {
		text += '/';
	}
	for (int i = 0; i < int(data->path.size()); i++) {
		if (i > 0) {
			text += '/';
		}
		text += String(data->path[i]);
	}
	for (const StringName &name : data->subpath) {
		text += ':';
		text += String(name);
	}
	return text;
}

bool NodePath::operator==(const NodePath &p_other) const {
	if (data == p_other.data) {
		return true;
	}
	if (data == nullptr || p_other.data == nullptr) {
		return false;
	}
	if (data->absolute != p_other.data->absolute) {
		return false;
	}
	const Vector<StringName> &path = data->path;
	const Vector<StringName> &other_path = p_other.data->path;
	const Vector<StringName> &subpath = data->subpath;
	const Vector<StringName> &other_subpath = p_other.data->subpath;
	if (path.size() != other_path.size() || subpath.size() != other_subpath.size()) {
		return false;
	}
	for (int i = 0; i < int(path.size()); i++) {
		if (path[i] != other_path[i]) {
			return false;
		}
	}
	for (int i = 0; i < int(subpath.size()); i++) {
		if (subpath[i] != other_subpath[i]) {
			return false;
		}
	}
	return true;
}
