// URL splitting and the request targets made from URLs.

#include "core/io/http_url.h"

#include <gtest/gtest.h>

TEST(HTTPURL, SplitAndRequestTargets) {
	struct Case {
		const char *url;
		Error error;
		bool tls;
		const char *host;
		int port;
		const char *path;
	};
	const Case cases[] = {
		{ "http://Example.COM/a/b?c#frag", OK, false, "example.com", 80, "/a/b?c" },
		{ "HTTPS://example.com", OK, true, "example.com", 443, "/" },
		{ "https://user:pw@example.com:8443/x", OK, true, "example.com", 8443, "/x" },
		{ "http://[::1]:8080/", OK, false, "::1", 8080, "/" },
		{ "http://[::1/", ERR_INVALID_PARAMETER, false, "", 0, "/" },
		{ "http://a:b:c/", ERR_INVALID_PARAMETER, false, "", 0, "/" },
		{ "http://host:0/", ERR_INVALID_PARAMETER, false, "host", 0, "/" },
		{ "http://host:65536/", ERR_INVALID_PARAMETER, false, "host", 0, "/" },
		{ "http://host:8x/", ERR_INVALID_PARAMETER, false, "host", 0, "/" },
		{ "http:///path", ERR_INVALID_PARAMETER, false, "", 0, "/path" },
		{ "ftp://host/", ERR_INVALID_PARAMETER, false, "host", 0, "/" },
		{ "example.com/x", ERR_INVALID_PARAMETER, false, "example.com", 0, "/x" },
	};
	for (const Case &c : cases) {
		HTTPRequestTarget target;
		EXPECT_EQ(target.parse(c.url), c.error) << c.url;
		EXPECT_EQ(target.use_tls, c.tls) << c.url;
		EXPECT_EQ(target.host, String(c.host)) << c.url;
		if (c.error == OK) {
			EXPECT_EQ(target.port, c.port) << c.url;
			EXPECT_EQ(target.request_path, String(c.path)) << c.url;
		}
	}
}
