#pragma once

// The project setting that sizes the main message queue. The project
// settings store does not exist yet, so the value lives here, with the
// setting's name, default and range, until the store takes it over.

/// Settings read when the main `MessageQueue` is made.
struct MessageQueueSettings {
	/// Name of the setting in the project settings.
	static constexpr const char *MAX_SIZE_MB_NAME = "memory/limits/message_queue/max_size_mb";
	/// Range hint of the setting (MiB).
	static constexpr const char *MAX_SIZE_MB_HINT = "1,512,1,or_greater";
	/// Default size of the main queue in MiB.
	static constexpr int MAX_SIZE_MB_DEFAULT = 32;

	/// Current size of the main queue in MiB (read at its construction).
	static inline int max_size_mb = MAX_SIZE_MB_DEFAULT;
};
