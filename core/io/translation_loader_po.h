#pragma once

// The resource format of gettext message catalogues: PO text files and MO
// binary files, both read into a `TranslationPO`.

#include "core/io/file_access.h"
#include "core/io/resource_format_loader.h"

/// Loads ".po" and ".mo" catalogues. The format is chosen by the file's
/// first four bytes (the MO magic), not by the extension. Stateless.
class TranslationLoaderPO : public ResourceFormatLoader {
	ORMCLASS(TranslationLoaderPO, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	/// Reads the catalogue in the open file `p_file` from its start. Null on
	/// failure, with `ERR_FILE_CORRUPT` in `r_error` (may be null) and a
	/// report naming the file (and, for PO text, the line).
	static Ref<Resource> load_translation(const Ref<FileAccess> &p_file, Error *r_error = nullptr);

	/// Opens `p_path` and reads it (`ERR_CANT_OPEN` when it cannot be
	/// opened). Only `p_path` and `r_error` are used.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	/// Appends "po", then "mo".
	void get_recognized_extensions(List<String> *r_extensions) const override;
	/// True for "Translation" and "TranslationPO".
	bool handles_type(const String &p_type) const override;
	/// "Translation" for ".po" and ".mo" (any letter case), else "".
	String get_resource_type(const String &p_path) const override;
};
