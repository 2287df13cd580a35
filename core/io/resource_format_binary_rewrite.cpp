#include "core/io/resource_format_binary_rewrite.h"

#include "core/io/file_access_compressed.h"
#include "core/string/vformat.h"

#include <cstring>

Error binary_resource_open_rewrite(const String &p_path, const String &p_temp_path, Ref<FileAccess> &r_in,
		Ref<FileAccess> &r_out, bool p_report_unrecognized) {
	uint8_t magic[4] = {};
	r_in->get_buffer(magic, 4);
	if (memcmp(magic, "RSCC", 4) == 0) {
		Ref<FileAccessCompressed> reader;
		reader.instantiate();
		const Error err = reader->open_after_magic(r_in);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot open file '%s'.", p_path));
		r_in = reader;
		Ref<FileAccessCompressed> writer;
		writer.instantiate();
		writer->configure("RSCC", Compression::MODE_ZSTD);
		const Error werr = writer->reopen(p_temp_path, FileAccess::WRITE);
		ERR_FAIL_COND_V_MSG(werr, ERR_FILE_CORRUPT, vformat("Cannot create file '%s'.", p_temp_path));
		r_out = writer;
		return OK;
	}
	if (memcmp(magic, "RSRC", 4) == 0) {
		r_out = FileAccess::open(p_temp_path, FileAccess::WRITE);
		ERR_FAIL_COND_V_MSG(r_out.is_null(), ERR_CANT_CREATE, vformat("Cannot create file '%s'.", p_temp_path));
		r_out->store_buffer(reinterpret_cast<const uint8_t *>("RSRC"), 4);
		return OK;
	}
	if (p_report_unrecognized) {
		ERR_FAIL_V_MSG(ERR_FILE_UNRECOGNIZED, vformat("Unrecognized binary resource file '%s'.", p_path));
	}
	return ERR_FILE_UNRECOGNIZED;
}
