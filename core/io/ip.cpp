#include "core/io/ip.h"

#include "core/error/error_macros.h"
#include "core/os/mutex.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/string/vformat.h"

#include <atomic>

/// One queue slot. `status` is read and written without the mutex by the
/// status query and erase; everything else is guarded by the resolver mutex.
struct ResolverQueueItem {
	std::atomic<int32_t> status{ IP::RESOLVER_STATUS_NONE };
	List<IPAddress> response;
	String hostname;
	IP::Type type = IP::TYPE_NONE;

	IP::ResolverStatus get_status() const { return IP::ResolverStatus(status.load()); }
	void set_status(IP::ResolverStatus p_status) { status.store(p_status); }
};

/// The resolver state owned by the `IP` singleton.
struct IPResolver {
	ResolverQueueItem queue[IP::RESOLVER_MAX_QUERIES];
	/// Guards the slots' responses, host names and types, and the cache.
	Mutex mutex;
	/// Counts posted requests; wakes the resolver thread.
	Semaphore semaphore;
	Thread thread;
	std::atomic<bool> abort{ false };
	/// Cache key (type number then host name) → addresses last found.
	HashMap<String, List<IPAddress>> cache;

	static String get_cache_key(const String &p_hostname, IP::Type p_type) {
		return String::num_int64(p_type) + p_hostname;
	}

	int find_empty_slot() const {
		for (int i = 0; i < IP::RESOLVER_MAX_QUERIES; i++) {
			if (queue[i].get_status() == IP::RESOLVER_STATUS_NONE) {
				return i;
			}
		}
		return IP::RESOLVER_INVALID_ID;
	}

	/// One pass over the slots: resolves every WAITING one without holding
	/// the mutex, then stores the answer only if the slot still asks for it.
	void resolve_queues(const IP *p_ip) {
		for (int i = 0; i < IP::RESOLVER_MAX_QUERIES; i++) {
			ResolverQueueItem &item = queue[i];
			if (item.get_status() != IP::RESOLVER_STATUS_WAITING) {
				continue;
			}
			String hostname;
			IP::Type type;
			{
				MutexLock lock(mutex);
				hostname = item.hostname;
				type = item.type;
			}

			List<IPAddress> response;
			p_ip->_resolve_hostname_for_queue(response, hostname, type);

			MutexLock lock(mutex);
			// Erased (and maybe queued again) meanwhile: the answer is stale.
			if (item.get_status() != IP::RESOLVER_STATUS_WAITING || item.hostname != hostname || item.type != type) {
				continue;
			}
			if (!response.is_empty()) {
				cache[get_cache_key(hostname, type)] = response;
			}
			item.response = response;
			item.set_status(response.is_empty() ? IP::RESOLVER_STATUS_ERROR : IP::RESOLVER_STATUS_DONE);
		}
	}
};

IP *IP::singleton = nullptr;
IP *(*IP::_create)() = nullptr;

void IP::_resolve_hostname_for_queue(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const {
	_resolve_hostname(r_addresses, p_hostname, p_type);
}

void IP::_resolver_thread_loop(void *p_self) {
	IP *ip = static_cast<IP *>(p_self);
	IPResolver *resolver = ip->resolver;
	// The flag is tested after each pass only: destruction posts once, so
	// the lookups queued before it are still answered by a last pass, even
	// when the thread had not reached its first wait yet.
	do {
		resolver->semaphore.wait();
		resolver->resolve_queues(ip);
	} while (!resolver->abort.load());
}

void IP::_stop_resolver() {
	if (resolver == nullptr || !resolver->thread.is_started()) {
		return;
	}
	resolver->abort.store(true);
	resolver->semaphore.post();
	resolver->thread.wait_to_finish();
}

Vector<String> IP::resolve_hostname_addresses(const String &p_hostname, Type p_type) {
	const String key = IPResolver::get_cache_key(p_hostname, p_type);
	List<IPAddress> addresses;
	bool cached = false;
	{
		MutexLock lock(resolver->mutex);
		if (const List<IPAddress> *found = resolver->cache.getptr(key)) {
			addresses = *found;
			cached = true;
		}
	}
	if (!cached) {
		_resolve_hostname(addresses, p_hostname, p_type);
		if (!addresses.is_empty()) {
			MutexLock lock(resolver->mutex);
			resolver->cache[key] = addresses;
		}
	}
	Vector<String> texts;
	for (const IPAddress &address : addresses) {
		if (address.is_valid()) {
			texts.push_back(String(address));
		}
	}
	return texts;
}

IPAddress IP::resolve_hostname(const String &p_hostname, Type p_type) {
	const Vector<String> addresses = resolve_hostname_addresses(p_hostname, p_type);
	return addresses.is_empty() ? IPAddress() : IPAddress(addresses[0]);
}

IP::ResolverID IP::resolve_hostname_queue_item(const String &p_hostname, Type p_type) {
	MutexLock lock(resolver->mutex);

	const ResolverID id = resolver->find_empty_slot();
	if (id == RESOLVER_INVALID_ID) {
		WARN_PRINT("Out of resolver queries");
		return id;
	}

	ResolverQueueItem &item = resolver->queue[id];
	item.hostname = p_hostname;
	item.type = p_type;
	const String key = IPResolver::get_cache_key(p_hostname, p_type);
	if (const List<IPAddress> *found = resolver->cache.getptr(key)) {
		item.response = *found;
		item.set_status(RESOLVER_STATUS_DONE);
	} else {
		item.response.clear();
		item.set_status(RESOLVER_STATUS_WAITING);
		if (resolver->thread.is_started()) {
			resolver->semaphore.post();
		} else {
			resolver->resolve_queues(this);
		}
	}
	return id;
}

#define RESOLVER_ID_MESSAGE                                                                                                            \
	vformat("Too many concurrent DNS resolver queries (%d, but should be %d at most). Try performing less network requests at once.", \
			p_id, IP::RESOLVER_MAX_QUERIES)

IP::ResolverStatus IP::get_resolve_item_status(ResolverID p_id) const {
	ERR_FAIL_INDEX_V_MSG(p_id, IP::RESOLVER_MAX_QUERIES, IP::RESOLVER_STATUS_NONE, RESOLVER_ID_MESSAGE);
	const ResolverStatus status = resolver->queue[p_id].get_status();
	if (status == RESOLVER_STATUS_NONE) {
		ERR_PRINT("Condition status == IP::RESOLVER_STATUS_NONE");
	}
	return status;
}

IPAddress IP::get_resolve_item_address(ResolverID p_id) const {
	ERR_FAIL_INDEX_V_MSG(p_id, IP::RESOLVER_MAX_QUERIES, IPAddress(), RESOLVER_ID_MESSAGE);
	MutexLock lock(resolver->mutex);
	const ResolverQueueItem &item = resolver->queue[p_id];
	if (item.get_status() != RESOLVER_STATUS_DONE) {
		ERR_PRINT(vformat("Resolve of '%s' didn't complete yet.", item.hostname));
		return IPAddress();
	}
	for (const IPAddress &address : item.response) {
		if (address.is_valid()) {
			return address;
		}
	}
	return IPAddress();
}

Array IP::get_resolve_item_addresses(ResolverID p_id) const {
	ERR_FAIL_INDEX_V_MSG(p_id, IP::RESOLVER_MAX_QUERIES, Array(), RESOLVER_ID_MESSAGE);
	MutexLock lock(resolver->mutex);
	const ResolverQueueItem &item = resolver->queue[p_id];
	if (item.get_status() != RESOLVER_STATUS_DONE) {
		ERR_PRINT(vformat("Resolve of '%s' didn't complete yet.", item.hostname));
		return Array();
	}
	Array result;
	for (const IPAddress &address : item.response) {
		if (address.is_valid()) {
			result.push_back(String(address));
		}
	}
	return result;
}

void IP::erase_resolve_item(ResolverID p_id) {
	ERR_FAIL_INDEX_MSG(p_id, IP::RESOLVER_MAX_QUERIES, RESOLVER_ID_MESSAGE);
	resolver->queue[p_id].set_status(RESOLVER_STATUS_NONE);
}

#undef RESOLVER_ID_MESSAGE

void IP::clear_cache(const String &p_hostname) {
	MutexLock lock(resolver->mutex);
	if (p_hostname.is_empty()) {
		resolver->cache.clear();
		return;
	}
	for (int type = TYPE_NONE; type <= TYPE_ANY; type++) {
		resolver->cache.erase(IPResolver::get_cache_key(p_hostname, Type(type)));
	}
}

void IP::get_local_addresses(List<IPAddress> *r_addresses) const {
	HashMap<String, InterfaceInfo> interfaces;
	get_local_interfaces(&interfaces);
	for (const KeyValue<String, InterfaceInfo> &entry : interfaces) {
		for (const IPAddress &address : entry.value.addresses) {
			r_addresses->push_front(address);
		}
	}
}

IP *IP::create() {
	ERR_FAIL_COND_V_MSG(singleton, nullptr, "IP singleton already exists.");
	ERR_FAIL_NULL_V(_create, nullptr);
	return _create();
}

IP::IP() {
	singleton = this;
	resolver = memnew(IPResolver);
	Thread::Settings settings;
	settings.priority = Thread::PRIORITY_NORMAL;
	resolver->thread.start(&IP::_resolver_thread_loop, this, settings);
}

IP::~IP() {
	// Normally stopped already by the platform subclass (see `_stop_resolver`).
	_stop_resolver();
	memdelete(resolver);
	resolver = nullptr;
	if (singleton == this) {
		singleton = nullptr;
	}
}
