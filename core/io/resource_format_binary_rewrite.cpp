#include "core/io/resource_format_binary_rewrite.h"

#include "core/io/file_access_compressed.h"
#include "core/io/resource_format_binary_layout.h"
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

BinaryRewriteVersion binary_resource_copy_byte_order(const Ref<FileAccess> &p_in, const Ref<FileAccess> &p_out) {
	const uint32_t big_endian = p_in->get_32();
	const uint32_t use_real64 = p_in->get_32();
	p_in->set_big_endian(big_endian != 0);
	p_out->store_32(big_endian ? 1 : 0);
	p_out->store_32(use_real64 ? 1 : 0);
	p_out->set_big_endian(big_endian != 0);
	BinaryRewriteVersion version;
	version.major = p_in->get_32();
	version.minor = p_in->get_32();
	version.format = p_in->get_32();
	return version;
}

Error binary_resource_accept_version(const String &p_path, const BinaryRewriteVersion &p_version, const Ref<FileAccess> &p_out) {
	using namespace binary_resource;
	ERR_FAIL_COND_V_MSG(p_version.format > FORMAT_VERSION || p_version.major > ENGINE_MAJOR, ERR_FILE_UNRECOGNIZED,
			vformat("File '%s' can't be loaded, as it uses a format version (%d) or engine version (%d.%d) which are not supported by your engine version (%s).",
					p_path, p_version.format, p_version.major, p_version.minor, ENGINE_VERSION_TEXT));
	p_out->store_32(p_version.major);
	p_out->store_32(p_version.minor);
	p_out->store_32(p_version.format);
	return OK;
}
