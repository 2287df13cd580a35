#include "core/io/http_url.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"

namespace {

bool is_scheme_char(char32_t p_char) {
	return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z') || (p_char >= '0' && p_char <= '9') ||
			p_char == '+' || p_char == '-' || p_char == '.';
}

int count_char(const String &p_text, char32_t p_char) {
	int count = 0;
	for (int i = 0; i < p_text.length(); i++) {
		count += p_text[i] == p_char ? 1 : 0;
	}
	return count;
}

} // namespace

Error split_url(const String &p_url, String &r_scheme, String &r_host, int &r_port, String &r_path, String &r_fragment) {
	r_scheme = "";
	r_host = "";
	r_port = 0;
	r_path = "";
	r_fragment = "";

	String rest = p_url;
	const int scheme_end = p_url.find("://");
	if (scheme_end != -1) {
		bool is_scheme = true;
		for (int i = 0; i < scheme_end && is_scheme; i++) {
			is_scheme = is_scheme_char(p_url[i]);
		}
		if (is_scheme) {
			r_scheme = p_url.substr(0, scheme_end + 3).to_lower();
			rest = p_url.substr(scheme_end + 3);
		}
	}

	int pos = rest.find_char('#');
	if (pos != -1) {
		r_fragment = rest.substr(pos + 1);
		rest = rest.substr(0, pos);
	}
	pos = rest.find_char('/');
	if (pos != -1) {
		r_path = rest.substr(pos);
		rest = rest.substr(0, pos);
	}
	pos = rest.find_char('@');
	if (pos != -1) {
		rest = rest.substr(pos + 1);
	}

	String after_host;
	if (rest.begins_with("[")) {
		pos = rest.rfind_char(']');
		if (pos == -1) {
			return ERR_INVALID_PARAMETER;
		}
		r_host = rest.substr(1, pos - 1);
		after_host = rest.substr(pos + 1);
	} else {
		const int colons = count_char(rest, ':');
		if (colons > 1) {
			return ERR_INVALID_PARAMETER;
		}
		if (colons == 1) {
			pos = rest.rfind_char(':');
			r_host = rest.substr(0, pos);
			after_host = rest.substr(pos);
		} else {
			r_host = rest;
		}
	}
	if (r_host.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	r_host = r_host.to_lower();

	if (after_host.begins_with(":")) {
		const String port_text = after_host.substr(1);
		if (!port_text.is_valid_int()) {
			return ERR_INVALID_PARAMETER;
		}
		const int64_t port = port_text.to_int();
		if (port < 1 || port > 65535) {
			return ERR_INVALID_PARAMETER;
		}
		r_port = int(port);
	}
	return OK;
}

Error HTTPRequestTarget::parse(const String &p_url) {
	use_tls = false;
	request_path = "";
	port = 80;

	String scheme;
	String fragment;
	const Error err = split_url(p_url, scheme, host, port, request_path, fragment);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Error parsing URL: '%s'.", p_url));

	if (scheme == "https://") {
		use_tls = true;
		if (port == 0) {
			port = 443;
		}
	} else if (scheme != "http://") {
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, vformat("Invalid URL scheme: '%s'.", scheme));
	} else if (port == 0) {
		port = 80;
	}
	if (request_path.is_empty()) {
		request_path = "/";
	}
	return OK;
}
