#include "core/object/script_server.h"

#include "core/error/error_macros.h"
#include "core/object/script_language.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"
#include "core/string/vformat.h"

#include <atomic>

namespace {

/// One class name declared by a script.
struct GlobalScriptClass {
	StringName language;
	String path;
	StringName base;
	bool is_abstract = false;
	bool is_tool = false;
};

ScriptLanguage *_languages[ScriptServer::MAX_LANGUAGES] = {};
int _language_count = 0;
bool languages_ready = false;
/// Guards the language table, its count and the ready mark.
Mutex languages_mutex;
thread_local bool thread_entered = false;

/// Set when static data starts being torn down at exit: capturing back-traces
/// from then on would touch languages that may already be gone.
std::atomic<bool> process_exiting{ false };
struct ExitGuard {
	~ExitGuard() { process_exiting.store(true, std::memory_order_release); }
} exit_guard;

HashMap<StringName, GlobalScriptClass> global_classes;
HashMap<StringName, Vector<StringName>> inheriters_cache;

/// True when walking the bases from `p_from` through global classes reaches
/// `p_target`. The walk stops after as many steps as there are global
/// classes, so a loop already in the table cannot hang it.
bool base_chain_reaches(const StringName &p_from, const StringName &p_target) {
	StringName current = p_from;
	for (uint32_t steps = 0; steps <= global_classes.size(); steps++) {
		if (current == p_target) {
			return true;
		}
		const GlobalScriptClass *record = global_classes.getptr(current);
		if (record == nullptr) {
			return false;
		}
		current = record->base;
	}
	return false;
}

} // namespace

Error ScriptServer::register_language(ScriptLanguage *p_language) {
	MutexLock lock(languages_mutex);
	ERR_FAIL_NULL_V(p_language, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(_language_count >= MAX_LANGUAGES, ERR_UNAVAILABLE, "Script languages limit has been reach, cannot register more.");
	for (int i = 0; i < _language_count; i++) {
		const ScriptLanguage *other_language = _languages[i];
		ERR_FAIL_COND_V_MSG(other_language->get_extension() == p_language->get_extension(), ERR_ALREADY_EXISTS,
				vformat("A script language with extension '%s' is already registered.", p_language->get_extension()));
		ERR_FAIL_COND_V_MSG(other_language->get_name() == p_language->get_name(), ERR_ALREADY_EXISTS,
				vformat("A script language with name '%s' is already registered.", p_language->get_name()));
		ERR_FAIL_COND_V_MSG(other_language->get_type() == p_language->get_type(), ERR_ALREADY_EXISTS,
				vformat("A script language with type '%s' is already registered.", p_language->get_type()));
	}
	_languages[_language_count++] = p_language;
	return OK;
}

Error ScriptServer::unregister_language(const ScriptLanguage *p_language) {
	MutexLock lock(languages_mutex);
	for (int i = 0; i < _language_count; i++) {
		if (_languages[i] == p_language) {
			_language_count--;
			if (i < _language_count) {
				_languages[i] = _languages[_language_count];
			}
			_languages[_language_count] = nullptr;
			return OK;
		}
	}
	return ERR_DOES_NOT_EXIST;
}

ScriptLanguage *ScriptServer::get_language(int p_idx) {
	MutexLock lock(languages_mutex);
	ERR_FAIL_INDEX_V(p_idx, _language_count, nullptr);
	return _languages[p_idx];
}

int ScriptServer::get_language_count() {
	MutexLock lock(languages_mutex);
	return _language_count;
}

void ScriptServer::init_languages() {
	ScriptLanguage *to_init[MAX_LANGUAGES];
	int count = 0;
	{
		MutexLock lock(languages_mutex);
		count = _language_count;
		for (int i = 0; i < count; i++) {
			to_init[i] = _languages[i];
		}
	}
	// Initialising may run script code that reports errors or asks the
	// server about languages: the lock is not held meanwhile.
	for (int i = 0; i < count; i++) {
		to_init[i]->init();
	}
	MutexLock lock(languages_mutex);
	languages_ready = true;
}

void ScriptServer::finish_languages() {
	ScriptLanguage *to_finish[MAX_LANGUAGES];
	int count = 0;
	{
		MutexLock lock(languages_mutex);
		languages_ready = false;
		count = _language_count;
		for (int i = 0; i < count; i++) {
			to_finish[i] = _languages[i];
		}
	}
	for (int i = 0; i < count; i++) {
		to_finish[i]->finish();
	}
	clear_global_classes();
}

bool ScriptServer::are_languages_initialized() {
	MutexLock lock(languages_mutex);
	return languages_ready;
}

void ScriptServer::thread_enter() {
	if (thread_entered) {
		return;
	}
	MutexLock lock(languages_mutex);
	if (!languages_ready) {
		return;
	}
	for (int i = 0; i < _language_count; i++) {
		_languages[i]->thread_enter();
	}
	thread_entered = true;
}

void ScriptServer::thread_exit() {
	if (!thread_entered) {
		return;
	}
	MutexLock lock(languages_mutex);
	if (!languages_ready) {
		return;
	}
	for (int i = 0; i < _language_count; i++) {
		_languages[i]->thread_exit();
	}
	thread_entered = false;
}

Vector<Ref<ScriptBacktrace>> ScriptServer::capture_script_backtraces(bool p_include_variables) {
	if (process_exiting.load(std::memory_order_acquire)) {
		return Vector<Ref<ScriptBacktrace>>();
	}
	MutexLock lock(languages_mutex);
	if (!languages_ready) {
		return Vector<Ref<ScriptBacktrace>>();
	}
	Vector<Ref<ScriptBacktrace>> result;
	result.resize(_language_count);
	for (int i = 0; i < _language_count; i++) {
		result.write[i] = Ref<ScriptBacktrace>(memnew(ScriptBacktrace(_languages[i], p_include_variables)));
	}
	return result;
}

void ScriptServer::add_global_class(const StringName &p_class, const StringName &p_base, const StringName &p_language,
		const String &p_path, bool p_is_abstract, bool p_is_tool) {
	// A class whose base chain leads back to itself would make every walk up
	// the chain loop. Besides the direct case (the base's root is the class),
	// re-registering an existing class under a base that descends from it is
	// refused too: the whole chain is followed, not just its end.
	const bool cyclic = p_class == p_base || (global_classes.has(p_base) && base_chain_reaches(p_base, p_class));
	if (unlikely(cyclic)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__,
				"Condition \"p_class == p_base || (global_classes.has(p_base) && get_global_class_native_base(p_base) == p_class)\" is true.",
				"Cyclic inheritance in script class.");
		return;
	}
	if (GlobalScriptClass *existing = global_classes.getptr(p_class)) {
		if (existing->base == p_base && existing->path == p_path && existing->language == p_language) {
			return;
		}
		existing->base = p_base;
		existing->path = p_path;
		existing->language = p_language;
		existing->is_abstract = p_is_abstract;
		existing->is_tool = p_is_tool;
		return;
	}
	GlobalScriptClass record;
	record.language = p_language;
	record.path = p_path;
	record.base = p_base;
	record.is_abstract = p_is_abstract;
	record.is_tool = p_is_tool;
	global_classes.insert(p_class, record);
}

void ScriptServer::remove_global_class(const StringName &p_class) {
	global_classes.erase(p_class);
}

void ScriptServer::clear_global_classes() {
	global_classes.clear();
	inheriters_cache.clear();
}

bool ScriptServer::is_global_class(const StringName &p_class) {
	if (global_classes.is_empty()) {
		return false;
	}
	return global_classes.has(p_class);
}

String ScriptServer::get_global_class_path(const String &p_class) {
	const StringName name(p_class);
	const GlobalScriptClass *record = global_classes.getptr(name);
	if (unlikely(record == nullptr)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"!global_classes.has(p_class)\" is true. Returning: String()");
		return String();
	}
	return record->path;
}

StringName ScriptServer::get_global_class_base(const String &p_class) {
	const GlobalScriptClass *record = global_classes.getptr(StringName(p_class));
	if (unlikely(record == nullptr)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"!global_classes.has(p_class)\" is true. Returning: String()");
		return StringName();
	}
	return record->base;
}

StringName ScriptServer::get_global_class_language(const StringName &p_class) {
	const GlobalScriptClass *record = global_classes.getptr(p_class);
	ERR_FAIL_NULL_V(record, StringName());
	return record->language;
}

bool ScriptServer::is_global_class_abstract(const StringName &p_class) {
	const GlobalScriptClass *record = global_classes.getptr(p_class);
	ERR_FAIL_NULL_V(record, false);
	return record->is_abstract;
}

bool ScriptServer::is_global_class_tool(const StringName &p_class) {
	const GlobalScriptClass *record = global_classes.getptr(p_class);
	ERR_FAIL_NULL_V(record, false);
	return record->is_tool;
}

StringName ScriptServer::get_global_class_native_base(const String &p_class) {
	const GlobalScriptClass *record = global_classes.getptr(StringName(p_class));
	if (unlikely(record == nullptr)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"!global_classes.has(p_class)\" is true. Returning: String()");
		return StringName();
	}
	// `add_global_class` keeps loops out, but the table can also be filled
	// from a project's class list; a chain longer than the table is a loop.
	StringName base = record->base;
	for (uint32_t steps = 0; steps <= global_classes.size(); steps++) {
		const GlobalScriptClass *parent = global_classes.getptr(base);
		if (parent == nullptr) {
			return base;
		}
		base = parent->base;
	}
	ERR_FAIL_V_MSG(StringName(), "Cyclic inheritance in script class.");
}

void ScriptServer::get_global_class_list(Vector<StringName> &r_global_classes) {
	for (const KeyValue<StringName, GlobalScriptClass> &entry : global_classes) {
		r_global_classes.push_back(entry.key);
	}
}

int ScriptServer::get_global_class_count() {
	return int(global_classes.size());
}

void ScriptServer::set_inheriters(const StringName &p_base, const Vector<StringName> &p_inheriters) {
	inheriters_cache[p_base] = p_inheriters;
}

Vector<StringName> ScriptServer::get_inheriters(const StringName &p_base) {
	const Vector<StringName> *found = inheriters_cache.getptr(p_base);
	return found != nullptr ? *found : Vector<StringName>();
}
