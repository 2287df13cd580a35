#pragma once

// Helpers of the loopback network tests: an OS object with the Unix socket
// back end installed, a raw POSIX listener on 127.0.0.1 with an ephemeral
// port for fake servers run on a thread, and bounded polling.

#include "drivers/unix/network_registration.h"
#include "drivers/unix/os_unix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

/// The Unix OS layer with the platform hooks filled in.
class LoopbackOS : public OS_Unix {
public:
	void initialize() override {}
	String get_name() const override { return "LoopbackTest"; }
	bool check_platform_feature(const String &p_feature) const override { return false; }
};

/// Gives each test an OS object and the Unix socket factory.
class LoopbackTest : public testing::Test {
protected:
	LoopbackOS *os = nullptr;

	void SetUp() override {
		os = new LoopbackOS;
		UnixNetwork::register_defaults();
	}
	void TearDown() override {
		delete os;
		os = nullptr;
	}
};

/// Calls `p_step` until it returns true, sleeping a millisecond between
/// tries, at most `p_tries` times. Returns whether it succeeded: loopback
/// traffic needs only a few tries, the bound only keeps a broken build
/// from hanging.
template <class F>
bool poll_until(F p_step, int p_tries = 10000) {
	for (int i = 0; i < p_tries; i++) {
		if (p_step()) {
			return true;
		}
		usleep(1000);
	}
	return false;
}

/// A raw blocking TCP listener on 127.0.0.1 with a port the system chose.
/// Independent of the engine's socket code, so fake servers built on it
/// test that code from the other side.
class RawListener {
public:
	int fd = -1;
	uint16_t port = 0;

	explicit RawListener(int p_backlog = 8) {
		fd = socket(AF_INET, SOCK_STREAM, 0);
		const int one = 1;
		setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		listen(fd, p_backlog);
		socklen_t length = sizeof(address);
		getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
		port = ntohs(address.sin_port);
	}
	~RawListener() { close_listener(); }

	void close_listener() {
		if (fd != -1) {
			::close(fd);
			fd = -1;
		}
	}

	/// Waits for one client, at most `p_timeout_ms`; -1 when none came.
	int accept_one(int p_timeout_ms = 10000) const {
		pollfd entry = { fd, POLLIN, 0 };
		if (::poll(&entry, 1, p_timeout_ms) <= 0) {
			return -1;
		}
		return ::accept(fd, nullptr, nullptr);
	}
};

/// Writes every byte (blocking); false when the peer went away.
inline bool write_all(int p_fd, const std::string &p_data) {
	size_t sent = 0;
	while (sent < p_data.size()) {
		const ssize_t n = ::send(p_fd, p_data.data() + sent, p_data.size() - sent, MSG_NOSIGNAL);
		if (n <= 0) {
			return false;
		}
		sent += size_t(n);
	}
	return true;
}

/// Reads exactly `p_bytes` bytes (fewer when the peer closes).
inline std::string read_exactly(int p_fd, size_t p_bytes) {
	std::string out;
	char buffer[4096];
	while (out.size() < p_bytes) {
		const ssize_t n = ::recv(p_fd, buffer, std::min(sizeof(buffer), p_bytes - out.size()), 0);
		if (n <= 0) {
			break;
		}
		out.append(buffer, size_t(n));
	}
	return out;
}

/// Reads byte by byte up to and including `p_end` (or until the peer closes).
inline std::string read_until(int p_fd, const std::string &p_end) {
	std::string out;
	char c = 0;
	while (::recv(p_fd, &c, 1, 0) == 1) {
		out.push_back(c);
		if (out.size() >= p_end.size() && out.compare(out.size() - p_end.size(), p_end.size(), p_end) == 0) {
			break;
		}
	}
	return out;
}

/// A raw client connected to 127.0.0.1 at `p_port`; -1 on failure.
inline int raw_connect(uint16_t p_port) {
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	address.sin_port = htons(p_port);
	if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
		::close(fd);
		return -1;
	}
	return fd;
}
