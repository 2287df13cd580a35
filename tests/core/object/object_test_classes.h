#pragma once

// Small engine classes shared by the object-model tests. Each test file
// registers what it uses; registration is idempotent.

#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "core/string/name_table_environment.h"

#include <string>
#include <vector>

/// Records every notification it and its subclasses receive, with the level.
inline std::vector<std::string> &notification_log() {
	static std::vector<std::string> log;
	return log;
}

class LogBase : public Object {
	ORMCLASS(LogBase, Object);

protected:
	void _notification(int p_what) { notification_log().push_back("base:" + std::to_string(p_what)); }
};

class LogMiddle : public LogBase {
	ORMCLASS(LogMiddle, LogBase);
	// No hooks of its own: the chain passes through.
};

class LogDerived : public LogMiddle {
	ORMCLASS(LogDerived, LogMiddle);

public:
	/// When set, the pre-delete handler vetoes deletion this many times.
	int vetoes = 0;

protected:
	void _notification(int p_what) {
		notification_log().push_back("derived:" + std::to_string(p_what));
		if (p_what == NOTIFICATION_PREDELETE && vetoes > 0) {
			vetoes--;
			cancel_free();
		}
	}
};

class CountedThing : public RefCounted {
	ORMCLASS(CountedThing, RefCounted);

public:
	static int &alive() {
		static int count = 0;
		return count;
	}
	CountedThing() { alive()++; }
	~CountedThing() override { alive()--; }
};

class OtherCounted : public RefCounted {
	ORMCLASS(OtherCounted, RefCounted);
};

inline void register_object_test_classes() {
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<WeakRef>();
	ClassDB::register_class<LogBase>();
	ClassDB::register_class<LogMiddle>();
	ClassDB::register_class<LogDerived>();
	ClassDB::register_class<CountedThing>();
	ClassDB::register_class<OtherCounted>();
}
