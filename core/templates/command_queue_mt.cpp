#include "core/templates/command_queue_mt.h"

#include <cstdint>

uint8_t *CommandQueueMT::grow_pending(uint32_t p_bytes) {
	RecordBuffer &buffer = pending_records;
	const uint64_t needed = uint64_t(buffer.size) + p_bytes;
	CRASH_COND_MSG(needed > UINT32_MAX, "Command queue buffer exceeds 4 GiB.");
	if (needed > buffer.capacity) {
		uint64_t new_capacity = uint64_t(buffer.capacity) + (uint64_t(buffer.capacity) + 1) / 2;
		if (new_capacity < needed) {
			new_capacity = needed;
		}
		if (new_capacity > UINT32_MAX) {
			new_capacity = UINT32_MAX;
		}
		// Commands are moved record by record, never copied as bytes: their
		// arguments may hold pointers into themselves.
		uint8_t *data = static_cast<uint8_t *>(Memory::alloc_static(new_capacity, false));
		CRASH_COND_MSG(!data, "Out of memory");
		uint32_t offset = 0;
		while (offset < buffer.size) {
			uint64_t record_size;
			memcpy(&record_size, buffer.data + offset, sizeof(record_size));
			memcpy(data + offset, &record_size, sizeof(record_size));
			CommandBase *command = reinterpret_cast<CommandBase *>(buffer.data + offset + RECORD_HEADER);
			command->relocate_to(data + offset + RECORD_HEADER);
			offset += RECORD_HEADER + uint32_t(record_size);
		}
		if (buffer.data != nullptr) {
			Memory::free_static(buffer.data, false);
		}
		buffer.data = data;
		buffer.capacity = uint32_t(new_capacity);
	}
	uint8_t *start = buffer.data + buffer.size;
	buffer.size = uint32_t(needed);
	return start;
}

void CommandQueueMT::after_push() {
	has_pending.set();
	if (pump_task_id != -1 && pump_waker != nullptr) {
		pump_waker(pump_task_id);
	}
}

void CommandQueueMT::wait_for_ticket(MutexLock<BinaryMutex> &p_lock) {
	sync_tail++;
	sync_awaiters++;
	const uint32_t ticket = sync_tail;
	sync_cond.wait(p_lock, [this, ticket] { return sync_head >= ticket; });
	sync_awaiters--;
	// The last waiter out resets the tickets so they never wrap.
	if (sync_awaiters == 0 && sync_head == sync_tail) {
		sync_head = 0;
		sync_tail = 0;
	}
}

void CommandQueueMT::flush_all() {
	MutexLock lock(mutex);
	if (draining) {
		return;
	}
	draining = true;

	while (pending_records.size > 0) {
		// Producers keep appending to the other buffer while this batch runs.
		std::swap(pending_records, draining_records);
		uint32_t offset = 0;
		while (offset < draining_records.size) {
			uint64_t record_size;
			memcpy(&record_size, draining_records.data + offset, sizeof(record_size));
			CommandBase *command = reinterpret_cast<CommandBase *>(draining_records.data + offset + RECORD_HEADER);
			const bool sync = command->sync;

			lock.temp_unlock();
			command->call();
			command->~CommandBase();
			lock.temp_relock();

			if (sync) {
				sync_head++;
				sync_cond.notify_all();
			}
			offset += RECORD_HEADER + uint32_t(record_size);
		}
		draining_records.size = 0;
	}

	has_pending.clear();
	draining = false;
	if (sync_head == sync_tail && sync_awaiters == 0) {
		sync_head = 0;
		sync_tail = 0;
	}
}

CommandQueueMT::SyncState CommandQueueMT::get_sync_state() const {
	MutexLock lock(mutex);
	SyncState state;
	state.head = sync_head;
	state.tail = sync_tail;
	state.awaiters = sync_awaiters;
	return state;
}

void CommandQueueMT::destroy_records(RecordBuffer &p_buffer) {
	uint32_t offset = 0;
	while (offset < p_buffer.size) {
		uint64_t record_size;
		memcpy(&record_size, p_buffer.data + offset, sizeof(record_size));
		reinterpret_cast<CommandBase *>(p_buffer.data + offset + RECORD_HEADER)->~CommandBase();
		offset += RECORD_HEADER + uint32_t(record_size);
	}
	if (p_buffer.data != nullptr) {
		Memory::free_static(p_buffer.data, false);
	}
	p_buffer = RecordBuffer();
}

CommandQueueMT::~CommandQueueMT() {
	destroy_records(pending_records);
	destroy_records(draining_records);
}
