// Idempotent class registration of the stream and packet peers, for start-up
// and for code (tests, tools) that needs only these classes.

#include "core/io/marshalls.h"
#include "core/io/packet_peer.h"
#include "core/io/packet_peer_stream.h"
#include "core/io/stream_peer.h"
#include "core/io/stream_peer_extension.h"
#include "core/io/stream_peer_gzip.h"
#include "core/io/stream_peer_tls.h"
#include "core/object/class_db.h"

void register_stream_peer_types() {
	register_marshalls_types();
	ClassDB::register_abstract_class<StreamPeer>();
	ClassDB::register_class<StreamPeerBuffer>();
	ClassDB::register_class<StreamPeerExtension>();
	ClassDB::register_class<StreamPeerGZIP>();
	ClassDB::register_custom_instance_class<StreamPeerTLS>();
}

void register_packet_peer_types() {
	register_marshalls_types();
	ClassDB::register_abstract_class<PacketPeer>();
	ClassDB::register_class<PacketPeerExtension>();
	ClassDB::register_class<PacketPeerStream>();
}
