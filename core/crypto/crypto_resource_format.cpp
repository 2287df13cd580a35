#include "core/crypto/crypto_resource_format.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"

void ResourceFormatLoaderCrypto::get_recognized_extensions(List<String> *r_extensions) const {
	r_extensions->push_back("crt");
	r_extensions->push_back("key");
	r_extensions->push_back("pub");
}

bool ResourceFormatLoaderCrypto::handles_type(const String &p_type) const {
	return p_type == "X509Certificate" || p_type == "CryptoKey";
}

String ResourceFormatLoaderCrypto::get_resource_type(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	if (extension == "crt") {
		return "X509Certificate";
	}
	if (extension == "key" || extension == "pub") {
		return "CryptoKey";
	}
	return "";
}

Ref<Resource> ResourceFormatLoaderCrypto::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	Error unused;
	Error &err = r_error != nullptr ? *r_error : unused;
	const String extension = p_path.get_extension().to_lower();
	if (extension == "crt") {
		Ref<X509Certificate> certificate = Ref<X509Certificate>(X509Certificate::create(true));
		if (certificate.is_null()) {
			err = ERR_UNAVAILABLE;
			return Ref<Resource>();
		}
		// A missing or unparsable file is a failed load, not an empty chain.
		err = certificate->load(p_path);
		return err == OK ? Ref<Resource>(certificate) : Ref<Resource>();
	}
	if (extension == "key" || extension == "pub") {
		Ref<CryptoKey> key = Ref<CryptoKey>(CryptoKey::create(true));
		if (key.is_null()) {
			err = ERR_UNAVAILABLE;
			return Ref<Resource>();
		}
		err = key->load(p_path, extension == "pub");
		return err == OK ? Ref<Resource>(key) : Ref<Resource>();
	}
	err = ERR_FILE_UNRECOGNIZED;
	return Ref<Resource>();
}

bool ResourceFormatSaverCrypto::recognize(const Ref<Resource> &p_resource) const {
	return Object::cast_to<X509Certificate>(p_resource.ptr()) != nullptr || Object::cast_to<CryptoKey>(p_resource.ptr()) != nullptr;
}

void ResourceFormatSaverCrypto::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *r_extensions) const {
	if (Object::cast_to<X509Certificate>(p_resource.ptr()) != nullptr) {
		r_extensions->push_back("crt");
	}
	if (const CryptoKey *key = Object::cast_to<CryptoKey>(p_resource.ptr())) {
		if (!key->is_public_only()) {
			r_extensions->push_back("key");
		}
		r_extensions->push_back("pub");
	}
}

Error ResourceFormatSaverCrypto::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	Error err;
	Ref<X509Certificate> certificate = p_resource;
	Ref<CryptoKey> key = p_resource;
	if (certificate.is_valid()) {
		err = certificate->save(p_path);
	} else if (key.is_valid()) {
		err = key->save(p_path, p_path.get_extension().to_lower() == "pub");
	} else {
		ERR_FAIL_V(ERR_INVALID_PARAMETER);
	}
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot save Crypto resource to file '%s'.", p_path));
	return OK;
}
