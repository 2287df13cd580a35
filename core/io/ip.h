#pragma once

// The host-name service: resolves host names to addresses, at once or
// through a queue of pending lookups that one background thread works off,
// and lists the machine's local interfaces and addresses. Both ways share
// one cache of answers. A platform subclass supplies the lookup itself and
// the interface list.

#include "core/io/ip_address.h"
#include "core/object/bind_arg.h"
#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/typed_array.h"

struct IPResolver;

/// The one host-name resolver of the process (not reference-counted).
/// Created through `create` from the factory the OS layer registers; the
/// constructor makes it the singleton and starts the resolver thread, which
/// runs until the singleton is destroyed. Every public member may be called
/// from any thread: the queue and cache are guarded by a recursive mutex that
/// is never held during a lookup.
class IP : public Object {
	ORMCLASS(IP, Object);

public:
	/// Address family asked for or held. Fixed to `int`: scripts pass any
	/// integer, and the checks that refuse an unknown family must be able to
	/// read it.
	enum Type : int {
		TYPE_NONE = 0,
		TYPE_IPV4 = 1,
		TYPE_IPV6 = 2,
		TYPE_ANY = 3,
	};

	/// State of one queue slot.
	enum ResolverStatus {
		RESOLVER_STATUS_NONE, ///< Free slot.
		RESOLVER_STATUS_WAITING, ///< Queued, not answered yet.
		RESOLVER_STATUS_DONE, ///< Answered with at least one address.
		RESOLVER_STATUS_ERROR, ///< Answered with none.
	};

	enum {
		/// Number of queue slots; a resolver ID is a slot index below it.
		RESOLVER_MAX_QUERIES = 256,
		/// The ID handed out when every slot is taken.
		RESOLVER_INVALID_ID = -1,
	};

	/// A queue slot index, or `RESOLVER_INVALID_ID`.
	typedef int ResolverID;

	/// One local network interface and its IPv4 and IPv6 addresses.
	struct InterfaceInfo {
		String name;
		/// The name people see; on Unix the same text as `name`.
		String friendly_name;
		/// The system's interface index as decimal text.
		String index;
		List<IPAddress> addresses;
	};

private:
	static IP *singleton;
	/// The factory the OS layer registers; makes the platform subclass.
	static IP *(*_create)();

	/// Queue, mutex, semaphore, thread and cache; owned.
	IPResolver *resolver = nullptr;

	friend struct IPResolver;

	static void _resolver_thread_loop(void *p_self);
	void _resolve_hostname_for_queue(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const;

	PackedStringArray _bnd_resolve_hostname_addresses(const String &p_hostname, Type p_type);
	PackedStringArray _bnd_get_local_addresses() const;
	TypedArray<Dictionary> _bnd_get_local_interfaces() const;

protected:
	static void _bind_methods();

	/// The blocking platform lookup: appends the addresses of `p_hostname`
	/// to `r_addresses`; leaves the list as it was when nothing is found.
	/// Runs on the resolver thread and callers' threads at once: keeps no state.
	virtual void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type = TYPE_ANY) const = 0;

	/// Ends the resolver thread after its current pass (waiting lookups are
	/// answered first). The thread calls `_resolve_hostname`, so the platform
	/// subclass calls this from its own destructor, while its part of the
	/// object still exists; the `IP` destructor only repeats it. Idempotent.
	void _stop_resolver();

public:
	/// Adds the addresses of every local interface, each at the front.
	virtual void get_local_addresses(List<IPAddress> *r_addresses) const;
	/// Adds one record per local interface name (IPv4 and IPv6 entries only).
	virtual void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const = 0;

	/// Resolves at once (blocking the caller unless the answer is cached);
	/// text forms of the valid addresses in order. Found answers are cached.
	Vector<String> resolve_hostname_addresses(const String &p_hostname, Type p_type = TYPE_ANY);
	/// The first address of `resolve_hostname_addresses`, or the empty address.
	IPAddress resolve_hostname(const String &p_hostname, Type p_type = TYPE_ANY);

	/// Queues a lookup; a cached answer makes the slot DONE at once. The
	/// caller owns the slot until `erase_resolve_item`. -1 when all 256
	/// slots are taken.
	ResolverID resolve_hostname_queue_item(const String &p_hostname, Type p_type = TYPE_ANY);
	ResolverStatus get_resolve_item_status(ResolverID p_id) const;
	/// The first valid address of a DONE slot, else the empty address (reported).
	IPAddress get_resolve_item_address(ResolverID p_id) const;
	/// The text forms of every valid address of a DONE slot, in order;
	/// an empty array (reported) for a slot that is not DONE.
	Array get_resolve_item_addresses(ResolverID p_id) const;
	/// Frees the slot; an answer arriving for it later is dropped.
	void erase_resolve_item(ResolverID p_id);

	/// Forgets the cached answers of `p_hostname` (all four types), or every
	/// cached answer when it is empty.
	void clear_cache(const String &p_hostname = String());

	static IP *get_singleton() { return singleton; }
	/// Makes the singleton through the registered factory; null (reported)
	/// when one exists already or no factory is registered.
	static IP *create();
	/// Installs the factory that `create` calls (the OS layer, at start-up).
	static void set_create_function(IP *(*p_create)()) { _create = p_create; }
	static bool has_create_function() { return _create != nullptr; }

	IP();
	/// Stops the resolver thread (it finishes its current pass) and frees
	/// the queue and cache.
	~IP() override;
};

VARIANT_ENUM_CAST(IP::Type);
VARIANT_ENUM_CAST(IP::ResolverStatus);
