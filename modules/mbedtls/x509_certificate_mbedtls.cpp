#include "modules/mbedtls/x509_certificate_mbedtls.h"

#include "core/io/file_access.h"
#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <mbedtls/pem.h>

#include <new>

namespace {

constexpr const char *PEM_BEGIN_CRT = "-----BEGIN CERTIFICATE-----\n";
constexpr const char *PEM_END_CRT = "-----END CERTIFICATE-----\n";
/// Each certificate is written through one buffer of this size.
constexpr size_t CERTIFICATE_TEXT_CAPACITY = 4096;
/// The begin and end lines of a CERTIFICATE block without data.
constexpr int PEM_MIN_SIZE = 54;

} // namespace

X509Certificate *X509CertificateMbedTLS::create(bool p_notify_postinitialize) {
	X509CertificateMbedTLS *certificate = ::new ("") X509CertificateMbedTLS;
	if (p_notify_postinitialize) {
		certificate->_postinitialize();
	} else {
		certificate->_postinitialize_without_notification();
	}
	return certificate;
}

int X509CertificateMbedTLS::get_certificate_count() const {
	int count = 0;
	for (const mbedtls_x509_crt *crt = &cert; crt != nullptr && crt->raw.p != nullptr; crt = crt->next) {
		count++;
	}
	return count;
}

Error X509CertificateMbedTLS::_parse(const uint8_t *p_buffer, size_t p_length, const String &p_path) {
	// A negative code is a failure; a positive one counts skipped certificates.
	const int ret = mbedtls_x509_crt_parse(&cert, p_buffer, p_length);
	if (p_path.is_empty()) {
		ERR_FAIL_COND_V_MSG(ret < 0, FAILED, vformat("Error parsing X509 certificates: %d.", ret));
		if (ret > 0) {
			print_verbose(vformat("MbedTLS: Some X509 certificates could not be parsed (%d certificates skipped).", ret));
		}
	} else {
		ERR_FAIL_COND_V_MSG(ret < 0, FAILED, vformat("Error parsing X509 certificates from file '%s': %d.", p_path, ret));
		if (ret > 0) {
			print_verbose(vformat("MbedTLS: Some X509 certificates could not be parsed from file '%s' (%d certificates skipped).", p_path, ret));
		}
	}
	return OK;
}

Error X509CertificateMbedTLS::load(const String &p_path) {
	ERR_FAIL_COND_V_MSG(locks, ERR_ALREADY_IN_USE, "Certificate is already in use.");
	Error read = OK;
	PackedByteArray out = FileAccess::get_file_as_bytes(p_path, &read);
	ERR_FAIL_COND_V_MSG(read != OK, ERR_INVALID_PARAMETER, vformat("Cannot open X509CertificateMbedTLS file '%s'.", p_path));
	// PEM is recognised by its terminating zero, which files do not carry.
	out.push_back(0);
	return _parse(out.ptr(), size_t(out.size()), p_path);
}

Error X509CertificateMbedTLS::load_from_memory(const uint8_t *p_buffer, int p_length) {
	ERR_FAIL_COND_V_MSG(locks, ERR_ALREADY_IN_USE, "Certificate is already in use.");
	ERR_FAIL_COND_V(p_buffer == nullptr || p_length <= 0, ERR_INVALID_PARAMETER);
	return _parse(p_buffer, size_t(p_length), String());
}

Error X509CertificateMbedTLS::load_from_string(const String &p_string) {
	ERR_FAIL_COND_V_MSG(locks, ERR_ALREADY_IN_USE, "Certificate is already in use.");
	const CharString text = p_string.utf8();
	// The length counts the terminating zero (PEM needs it).
	return _parse(reinterpret_cast<const uint8_t *>(text.get_data()), size_t(text.length()) + 1, String());
}

int X509CertificateMbedTLS::_write_pem(String &r_text) const {
	for (const mbedtls_x509_crt *crt = &cert; crt != nullptr; crt = crt->next) {
		unsigned char buffer[CERTIFICATE_TEXT_CAPACITY];
		size_t written = 0;
		const int ret = mbedtls_pem_write_buffer(PEM_BEGIN_CRT, PEM_END_CRT, crt->raw.p, crt->raw.len, buffer, sizeof(buffer), &written);
		if (ret != 0 || written == 0) {
			return ret != 0 ? ret : -1;
		}
		// `written` counts the terminating zero.
		r_text += String(reinterpret_cast<const char *>(buffer));
	}
	return 0;
}

Error X509CertificateMbedTLS::save(const String &p_path) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, vformat("Cannot save X509CertificateMbedTLS file '%s'.", p_path));
	bool stored = true;
	for (const mbedtls_x509_crt *crt = &cert; crt != nullptr; crt = crt->next) {
		unsigned char buffer[CERTIFICATE_TEXT_CAPACITY];
		size_t written = 0;
		const int ret = mbedtls_pem_write_buffer(PEM_BEGIN_CRT, PEM_END_CRT, crt->raw.p, crt->raw.len, buffer, sizeof(buffer), &written);
		if (ret != 0 || written == 0) {
			ERR_FAIL_V_MSG(FAILED, "Error writing certificate '" + String::num_int64(ret) + "'.");
		}
		stored = file->store_buffer(buffer, written - 1) && stored;
	}
	// A write that did not reach the disk is not a saved chain.
	file->flush();
	stored = stored && file->get_error() == OK;
	file->close();
	return stored ? OK : ERR_FILE_CANT_WRITE;
}

String X509CertificateMbedTLS::save_to_string() {
	String text;
	const int ret = _write_pem(text);
	ERR_FAIL_COND_V_MSG(ret != 0, String(), "Error saving the certificate.");
	// An empty chain writes one block without data: that is no certificate.
	if (text.length() <= PEM_MIN_SIZE) {
		return String();
	}
	return text;
}
