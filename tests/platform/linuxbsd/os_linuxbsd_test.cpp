// The Linux OS object: platform answers and its logger chain.

#include "drivers/unix/unix_terminal_logger.h"
#include "platform/linuxbsd/os_linuxbsd.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(OS_LinuxBSD, NameTagAndFeatures) {
	OS_LinuxBSD os;
	EXPECT_EQ(OS::get_singleton(), &os);
	EXPECT_TRUE(os.get_name() == "Linux");
	EXPECT_TRUE(os.get_platform_tag() == "linuxbsd");
	struct Case {
		const char *tag;
		bool expected;
	};
	const Case cases[] = {
		{ "linuxbsd", true }, { "Linux", true }, { "pc", true }, { "threads", true }, { "nothreads", false },
		{ "system_fonts", false }, { "windows", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(os.has_feature(c.tag), c.expected) << c.tag;
	}
}

TEST(OS_LinuxBSD, LoggerChainIsOneTerminalLogger) {
	OS_LinuxBSD os;
	ASSERT_NE(os.get_logger(), nullptr);
	ASSERT_EQ(os.get_logger()->get_loggers().size(), 1);
	EXPECT_NE(dynamic_cast<UnixTerminalLogger *>(os.get_logger()->get_loggers()[0]), nullptr);
}

TEST(OS_LinuxBSD, StreamKinds) {
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	EXPECT_EQ(OS_Unix::get_handle_type(fds[0]), OS::STD_HANDLE_PIPE);
	EXPECT_EQ(OS_Unix::get_handle_type(-1), OS::STD_HANDLE_INVALID);
	close(fds[0]);
	close(fds[1]);
}
