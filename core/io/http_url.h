#pragma once

// Splitting URLs into the pieces an HTTP connection needs.

#include "core/error/error_list.h"
#include "core/string/ustring.h"

/// Splits `p_url` into scheme (lower case, with "://"; empty when there is
/// none), host (lower case; brackets of an IPv6 literal removed), port (0
/// when none is given), path (from the first "/", included) and fragment
/// (after the first "#"). User information before an "@" is dropped. All
/// outputs are cleared first. ERR_INVALID_PARAMETER for more than one ":"
/// outside brackets, an unclosed "[", an empty host, or a port that is not
/// an integer from 1 to 65535.
Error split_url(const String &p_url, String &r_scheme, String &r_host, int &r_port, String &r_path, String &r_fragment);

/// Where an HTTP request goes, made from a URL the way the HTTP request
/// node prepares its connection: the scheme picks TLS and the default
/// port, an empty path becomes "/".
struct HTTPRequestTarget {
	bool use_tls = false;
	String host;
	int port = 80;
	/// What goes on the request line.
	String request_path;

	/// Fills the target from `p_url` ("http://" or "https://" in any
	/// letter case). ERR_INVALID_PARAMETER with a report for a URL that does
	/// not split or has another scheme; the fields then hold what the split
	/// left in them.
	Error parse(const String &p_url);
};
