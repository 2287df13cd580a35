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

namespace {

template <class T>
void register_once() {
	if (!ClassDB::class_exists(T::get_class_static())) {
		ClassDB::register_class<T>();
	}
}

template <class T>
void register_abstract_once() {
	if (!ClassDB::class_exists(T::get_class_static())) {
		ClassDB::register_abstract_class<T>();
	}
}

} // namespace

void register_stream_peer_types() {
	register_marshalls_types();
	register_abstract_once<StreamPeer>();
	register_once<StreamPeerBuffer>();
	register_once<StreamPeerExtension>();
	register_once<StreamPeerGZIP>();
	if (!ClassDB::class_exists(StreamPeerTLS::get_class_static())) {
		ClassDB::register_custom_instance_class<StreamPeerTLS>();
	}
}

void register_packet_peer_types() {
	register_marshalls_types();
	register_abstract_once<PacketPeer>();
	register_once<PacketPeerExtension>();
	register_once<PacketPeerStream>();
}
