#pragma once

// ".json" files as `JSON` resources: the format loader and format saver that
// the resource loader and saver use for them.

#include "core/io/resource_format_loader.h"
#include "core/io/resource_saver.h"

/// Reads a ".json" file into a `JSON` resource. Stateless; any thread.
class ResourceFormatLoaderJSON : public ResourceFormatLoader {
	ORMCLASS(ResourceFormatLoaderJSON, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	/// The parsed file, or null with ERR_FILE_NOT_FOUND (no file) or the
	/// parse error (reported with the file, line and message). The source
	/// text is not kept, so saving the result writes formatted text.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	/// Adds "json".
	void get_recognized_extensions(List<String> *p_extensions) const override;
	/// True exactly for "JSON".
	bool handles_type(const String &p_type) const override;
	/// "JSON" for a path whose extension is "json" in any case; else "".
	String get_resource_type(const String &p_path) const override;
	/// Always -1: ".json" files carry no identifier.
	int64_t get_resource_uid(const String &p_path) const override;
	/// True: this loader answers identifier queries itself.
	bool provides_uids() const override;
};

/// Writes a `JSON` resource as a ".json" file. Stateless; any thread.
class ResourceFormatSaverJSON : public ResourceFormatSaver {
	ORMCLASS(ResourceFormatSaverJSON, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	/// Writes the kept source text when there is one, otherwise the data as
	/// tab-indented text with keys in insertion order. ERR_INVALID_PARAMETER
	/// for anything but a `JSON`; the open error when the file cannot be
	/// created; ERR_CANT_CREATE when writing fails.
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	/// True when the resource's class is "JSON".
	bool recognize(const Ref<Resource> &p_resource) const override;
	/// Adds "json" for a `JSON`.
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override;
};
