// Script-implemented packet peers, and the TLS stream interface's factory
// and registration.

#include "core/io/packet_peer.h"
#include "core/io/stream_peer_tls.h"

#include "core/object/class_db.h"
#include "core/object/fake_script_instance.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PeerExtensionTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_stream_peer_types();
		register_packet_peer_types();
	}
};

TEST_F(PeerExtensionTest, ScriptSuppliesPackets) {
	Ref<PacketPeerExtension> peer = memnew(PacketPeerExtension);
	FakeScriptInstance *script = memnew(FakeScriptInstance);
	std::vector<uint8_t> sent;
	static const uint8_t stored[] = { 2, 0, 0, 0, 9, 0, 0, 0 }; // The encoded int 9.
	script->methods["_put_packet"] = [&](const std::vector<Variant> &p_args) {
		const uint8_t *bytes = reinterpret_cast<const uint8_t *>(intptr_t(int64_t(p_args[0])));
		sent.assign(bytes, bytes + int64_t(p_args[1]));
		return Variant(int64_t(ERR_BUSY));
	};
	script->methods["_get_packet"] = [&](const std::vector<Variant> &p_args) {
		*reinterpret_cast<const uint8_t **>(intptr_t(int64_t(p_args[0]))) = stored;
		*reinterpret_cast<int *>(intptr_t(int64_t(p_args[1]))) = int(sizeof(stored));
		return Variant(int64_t(OK));
	};
	script->methods["_get_available_packet_count"] = [](const std::vector<Variant> &) { return Variant(1); };
	script->methods["_get_max_packet_size"] = [](const std::vector<Variant> &) { return Variant(1500); };
	peer->set_script_instance(script);

	// The script's answer is the result, put_var included.
	EXPECT_EQ(peer->put_var(5), ERR_BUSY);
	EXPECT_EQ(sent, std::vector<uint8_t>({ 2, 0, 0, 0, 5, 0, 0, 0 }));
	Variant value;
	ASSERT_EQ(peer->get_var(value), OK);
	EXPECT_EQ(int64_t(value), 9);
	EXPECT_EQ(peer->get_available_packet_count(), 1);
	EXPECT_EQ(peer->get_max_packet_size(), 1500);
}

TEST_F(PeerExtensionTest, RequiredPacketMethodsReportOnce) {
	Ref<PacketPeerExtension> peer = memnew(PacketPeerExtension);
	ReportCapture capture;
	EXPECT_EQ(peer->get_available_packet_count(), 0);
	EXPECT_EQ(peer->get_available_packet_count(), 0);
	EXPECT_EQ(peer->get_max_packet_size(), 0);
	EXPECT_EQ(peer->get_max_packet_size(), 0);
	EXPECT_EQ(capture.errors, std::vector<std::string>({
									  "Required virtual method PacketPeerExtension::_get_available_packet_count must be overridden before calling.",
									  "Required virtual method PacketPeerExtension::_get_max_packet_size must be overridden before calling.",
							  }));
}

/// A stand-in TLS implementation for the factory.
class FakeTLS : public StreamPeerTLS {
	ORMCLASS(FakeTLS, StreamPeerTLS);

public:
	Error put_data(const uint8_t *, int) override { return OK; }
	Error put_partial_data(const uint8_t *, int, int &r_sent) override { return OK; }
	Error get_data(uint8_t *, int) override { return OK; }
	Error get_partial_data(uint8_t *, int, int &r_received) override { return OK; }
	int get_available_bytes() const override { return 0; }
	void poll() override {}
	Error accept_stream(Ref<StreamPeer>, Ref<TLSOptions>) override { return OK; }
	Error connect_to_stream(Ref<StreamPeer>, const String &, Ref<TLSOptions>) override { return OK; }
	Status get_status() const override { return STATUS_HANDSHAKING; }
	Ref<StreamPeer> get_stream() const override { return Ref<StreamPeer>(); }
	void disconnect_from_stream() override {}
};

TEST_F(PeerExtensionTest, TLSStreamsComeFromTheInstalledFactory) {
	StreamPeerTLS::set_create_function(nullptr);
	EXPECT_FALSE(StreamPeerTLS::is_available());
	EXPECT_EQ(StreamPeerTLS::create(), nullptr);
	StreamPeerTLS::set_create_function([](bool) -> StreamPeerTLS * { return memnew(FakeTLS); });
	EXPECT_TRUE(StreamPeerTLS::is_available());
	Ref<StreamPeerTLS> tls = StreamPeerTLS::create();
	ASSERT_TRUE(tls.is_valid());
	EXPECT_EQ(tls->get_status(), StreamPeerTLS::STATUS_HANDSHAKING);
	StreamPeerTLS::set_create_function(nullptr);

	const char *names[] = { "STATUS_DISCONNECTED", "STATUS_HANDSHAKING", "STATUS_CONNECTED", "STATUS_ERROR", "STATUS_ERROR_HOSTNAME_MISMATCH" };
	for (int i = 0; i < 5; i++) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("StreamPeerTLS", names[i], &found), i);
		EXPECT_TRUE(found) << names[i];
	}
	for (const char *method : { "poll", "accept_stream", "connect_to_stream", "get_status", "get_stream", "disconnect_from_stream" }) {
		EXPECT_TRUE(ClassDB::has_method("StreamPeerTLS", method)) << method;
	}
}

} // namespace
