#pragma once

// The per-object state that most objects never use, kept out of `Object`
// itself so that the common object stays small and object.h needs no
// `Variant`: the attached script value, the metadata store and the signal
// tables. Allocated on first use, freed by the object's destructor.

#include "core/object/property_info.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

/// One connection of a signal: the signal (emitter id and name), the
/// callable with its bound arguments, and the `CONNECT_*` flags.
struct Connection {
	Signal signal;
	Callable callable;
	uint32_t flags = 0;
};

/// Hashes callables by their own hash (the base comparator's, for keys).
struct CallableHasher {
	static _FORCE_INLINE_ uint32_t hash(const Callable &p_callable) { return p_callable.hash(); }
};

/// One connected callable of a signal.
struct SignalSlot {
	/// 1 for a reference-counted connection (counted up per connect), else 0.
	int32_t reference_count = 0;
	Connection conn;
	/// The element of the target's incoming list recording this connection.
	List<Connection>::Element *back_link = nullptr;
	/// The target's id, to reach its incoming list safely.
	ObjectID target;
};

/// One signal of an object: its run-time declaration (empty for declared
/// signals) and its connections in connection order.
struct SignalData {
	MethodInfo user;
	HashMap<Callable, SignalSlot, CallableHasher> slot_map;
	/// Added by scripts at run time: only such signals may be removed by scripts.
	bool removable = false;
};

/// Script value, metadata and signal tables of one object. Owned by the object.
struct ObjectExtras {
	/// The attached script value (nil when none).
	Variant script;
	/// Metadata values, insertion-ordered.
	HashMap<StringName, Variant> metadata;
	/// "metadata/" + name → the stored value in `metadata` (values never move).
	HashMap<StringName, Variant *> metadata_properties;
	/// Signals with connections or run-time declarations (emitter side).
	HashMap<StringName, SignalData> signal_map;
	/// Connections whose callable targets this object (target side). Guarded
	/// by the process-wide connection-list lock, not by the signal mutex.
	List<Connection> connections;
};
