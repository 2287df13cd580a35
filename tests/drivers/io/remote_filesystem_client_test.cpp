// The remote file system client against a fake file server on a thread
// over 127.0.0.1: what the client sends, the mirrored files and the index,
// incremental updates, interrupted downloads, and paths from the server
// that try to leave the cache.

#include "core/io/compression.h"
#include "core/io/remote_filesystem_client.h"
#include "drivers/unix/file_test_env.h"
#include "drivers/unix/network_registration.h"
#include "tests/drivers/io/loopback_test_env.h"

#include <cstdint>
#include <sys/time.h>
#include <string>
#include <thread>
#include <vector>

namespace {

void append_u32(std::string &r_out, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_out.push_back(char((p_value >> (8 * i)) & 0xFF));
	}
}

void append_u64(std::string &r_out, uint64_t p_value) {
	for (int i = 0; i < 8; i++) {
		r_out.push_back(char((p_value >> (8 * i)) & 0xFF));
	}
}

uint32_t read_u32(int p_fd) {
	const std::string bytes = read_exactly(p_fd, 4);
	uint32_t value = 0;
	for (int i = 3; i >= 0 && bytes.size() == 4; i--) {
		value = (value << 8) | uint8_t(bytes[size_t(i)]);
	}
	return value;
}

struct ServedFile {
	std::string path;
	uint64_t time;
	std::string content;
};

/// What the fake server received from the client.
struct Received {
	std::string magic;
	uint32_t version = 0;
	std::string password;
	std::vector<std::string> tags;
	std::string file_list;
};

/// Serves one synchronisation: reads the client's header and file list,
/// then announces `p_files` and sends the contents of those with a
/// non-zero time. `p_cut_after` bytes into the contents the connection is
/// closed (-1: never).
class FakeFileServer {
public:
	RawListener listener;
	Received received;
	std::thread thread;

	FakeFileServer(std::vector<ServedFile> p_files, long p_cut_after = -1) {
		thread = std::thread([this, p_files, p_cut_after] {
			const int fd = listener.accept_one();
			if (fd == -1) {
				return;
			}
			received.magic = read_exactly(fd, 4);
			received.version = read_u32(fd);
			received.password = read_exactly(fd, 32);
			const uint32_t tag_count = read_u32(fd);
			for (uint32_t i = 0; i < tag_count && i < 16; i++) {
				received.tags.push_back(read_exactly(fd, read_u32(fd)));
			}
			const uint32_t list_size = read_u32(fd);
			if (list_size > 0) {
				const std::string compressed = read_exactly(fd, read_u32(fd));
				std::vector<uint8_t> list(list_size);
				Compression::decompress(list.data(), list_size, reinterpret_cast<const uint8_t *>(compressed.data()), int64_t(compressed.size()), Compression::MODE_ZSTD);
				received.file_list.assign(list.begin(), list.end());
			}

			std::string answer;
			append_u32(answer, uint32_t(p_files.size()));
			for (const ServedFile &file : p_files) {
				append_u32(answer, uint32_t(file.path.size()));
				answer += file.path;
				append_u64(answer, file.time);
			}
			std::string contents;
			for (const ServedFile &file : p_files) {
				if (file.time != 0) {
					append_u64(contents, file.content.size());
					contents += file.content;
				}
			}
			if (p_cut_after >= 0) {
				contents.resize(size_t(p_cut_after));
			}
			write_all(fd, answer + contents);
			::close(fd);
		});
	}
	~FakeFileServer() {
		if (thread.joinable()) {
			thread.join();
		}
	}
};

class RemoteFilesystemClientTest : public FileTest {
protected:
	void SetUp() override {
		FileTest::SetUp();
		UnixNetwork::register_defaults();
		mkdir((root + "/cache").c_str(), 0700);
	}

	/// One synchronisation against `p_server`; `r_project` is the project path afterwards.
	Error sync(FakeFileServer &p_server, const String &p_password, String &r_project) {
		RemoteFilesystemClient client;
		r_project = path("cache");
		const Error err = client.synchronize_with_server("127.0.0.1", p_server.listener.port, p_password, r_project);
		p_server.thread.join();
		return err;
	}

	Error sync(FakeFileServer &p_server) {
		String project;
		return sync(p_server, "pw", project);
	}
};

} // namespace

TEST_F(RemoteFilesystemClientTest, FirstSynchronisationMirrorsFilesAndWritesTheIndex) {
	FakeFileServer server({ { "a.txt", 100, "alpha" }, { "dir/sub/b.bin", 200, std::string("\0\1\2", 3) } });
	String project;
	ASSERT_EQ(sync(server, "secret", project), OK);

	EXPECT_EQ(server.received.magic, "QRFS");
	EXPECT_EQ(server.received.version, 1u);
	EXPECT_EQ(server.received.password, std::string("secret") + std::string(26, '\0'));
	ASSERT_EQ(server.received.tags.size(), 3u);
	EXPECT_EQ(server.received.tags[0], text(OS::get_singleton()->get_platform_tag()));
	EXPECT_EQ(server.received.tags[1], "bptc");
	EXPECT_EQ(server.received.tags[2], "s3tc");
	EXPECT_EQ(server.received.file_list, "");

	EXPECT_EQ(text(project), root + "/cache/remote_filesystem_files");
	EXPECT_EQ(read_raw("cache/remote_filesystem_files/a.txt"), "alpha");
	EXPECT_EQ(read_raw("cache/remote_filesystem_files/dir/sub/b.bin"), std::string("\0\1\2", 3));
	const std::string index = read_raw("cache/remote_filesystem.cache");
	EXPECT_EQ(index.rfind("1\na.txt::100::", 0), 0u) << index;
	EXPECT_NE(index.find("\ndir/sub/b.bin::200::"), std::string::npos) << index;
}

TEST_F(RemoteFilesystemClientTest, SecondSynchronisationSendsTheCachedListAndAppliesDeletions) {
	{
		FakeFileServer first({ { "a.txt", 100, "alpha" }, { "dir/b.txt", 200, "beta" }, { "c.txt", 300, "gamma" } });
		ASSERT_EQ(sync(first), OK);
	}
	FakeFileServer second({ { "a.txt", 0, "" }, { "c.txt", 301, "gamma 2" } });
	ASSERT_EQ(sync(second), OK);
	EXPECT_EQ(second.received.file_list, "a.txt::100\ndir/b.txt::200\nc.txt::300\n");
	EXPECT_FALSE(exists_raw("cache/remote_filesystem_files/a.txt"));
	EXPECT_EQ(read_raw("cache/remote_filesystem_files/dir/b.txt"), "beta");
	EXPECT_EQ(read_raw("cache/remote_filesystem_files/c.txt"), "gamma 2");
	const std::string index = read_raw("cache/remote_filesystem.cache");
	EXPECT_EQ(index.rfind("1\nc.txt::301::", 0), 0u) << index;
	EXPECT_NE(index.find("\ndir/b.txt::200::"), std::string::npos) << index;
	EXPECT_EQ(index.find("a.txt"), std::string::npos) << index;
}

TEST_F(RemoteFilesystemClientTest, LocallyChangedFilesAndForeignIndexesAreNotListed) {
	{
		FakeFileServer first({ { "kept.txt", 10, "kept" }, { "changed.txt", 20, "changed" } });
		ASSERT_EQ(sync(first), OK);
	}
	// Give the local copy another modification time: it no longer matches the index.
	const std::string changed = root + "/cache/remote_filesystem_files/changed.txt";
	const timeval times[2] = { { 1000, 0 }, { 1000, 0 } };
	ASSERT_EQ(utimes(changed.c_str(), times), 0);
	FakeFileServer second({});
	ASSERT_EQ(sync(second), OK);
	EXPECT_EQ(second.received.file_list, "kept.txt::10\n");
	EXPECT_FALSE(exists_raw("cache/remote_filesystem_files/changed.txt"));
	EXPECT_EQ(read_raw("cache/remote_filesystem.cache").find("changed"), std::string::npos);

	// An index of another format version counts as empty.
	write_raw("cache/remote_filesystem.cache", "2\nkept.txt::10::0\n");
	FakeFileServer third({});
	ASSERT_EQ(sync(third), OK);
	EXPECT_EQ(third.received.file_list, "");
}

TEST_F(RemoteFilesystemClientTest, InterruptedDownloadKeepsEarlierFilesAndDropsTheRest) {
	// Contents: 8-byte size + "one", then 8-byte size + 1 of the 3 bytes of "two".
	FakeFileServer server({ { "one", 1, "one" }, { "two", 2, "two" }, { "three", 3, "three" } }, 8 + 3 + 8 + 1);
	ASSERT_EQ(sync(server), OK);
	EXPECT_EQ(read_raw("cache/remote_filesystem_files/one"), "one");
	EXPECT_FALSE(exists_raw("cache/remote_filesystem_files/two"));
	EXPECT_FALSE(exists_raw("cache/remote_filesystem_files/three"));
	const std::string index = read_raw("cache/remote_filesystem.cache");
	EXPECT_EQ(index.rfind("1\none::1::", 0), 0u) << index;
	EXPECT_EQ(index.find("two"), std::string::npos) << index;
}

TEST_F(RemoteFilesystemClientTest, PasswordIsCutToThirtyTwoLowBytes) {
	FakeFileServer server({});
	String project;
	const String password = String::utf8("0123456789abcdefghijklmnopqrstuvWXYZ");
	ASSERT_EQ(sync(server, password, project), OK);
	EXPECT_EQ(server.received.password, "0123456789abcdefghijklmnopqrstuv");

	FakeFileServer wide({});
	ASSERT_EQ(sync(wide, String::utf8("\xc4\x80" "b"), project), OK); // U+0100 keeps its low byte 0x00
	EXPECT_EQ(wide.received.password, std::string("\0b", 2) + std::string(30, '\0'));
}

TEST_F(RemoteFilesystemClientTest, PathsLeavingTheCacheAreRefused) {
	const char *const hostile[] = { "../escaped.txt", "dir/../../escaped.txt", "/tmp/escaped.txt", "..\\escaped.txt", "res://escaped.txt" };
	for (const char *name : hostile) {
		FakeFileServer server({ { name, 5, "payload" } });
		EXPECT_EQ(sync(server), ERR_CONNECTION_ERROR) << name;
		EXPECT_FALSE(exists_raw("escaped.txt")) << name;
		EXPECT_FALSE(exists_raw("cache/escaped.txt")) << name;
		EXPECT_FALSE(exists_raw("cache/remote_filesystem.cache")) << name;
	}
}

TEST(RemoteFilesystemPaths, SafeRelativePathTable) {
	struct Case {
		const char *path;
		bool safe;
	};
	const Case cases[] = {
		{ "a.txt", true },
		{ "dir/sub/file.png", true },
		{ "..a/b..", true },
		{ "a/./b", true },
		{ "a:b.txt", true },
		{ "", false },
		{ "..", false },
		{ "../x", false },
		{ "a/..", false },
		{ "a/../../x", false },
		{ "a\\..\\..\\x", false },
		{ "/etc/passwd", false },
		{ "\\x", false },
		{ "res://x", false },
		{ "C:/x", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(RemoteFilesystemClient::is_safe_relative_path(String::utf8(c.path)), c.safe) << c.path;
	}
}
