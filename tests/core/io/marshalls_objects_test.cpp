// Objects in the marshalling: by identifier, in full (only when allowed),
// freed objects, classes that cannot be created, and clean-up after a
// failure part-way through an object.

#include "core/io/marshalls_test_helpers.h"

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/report_capture.h"

namespace {

class MarshallsKnob : public RefCounted {
	ORMCLASS(MarshallsKnob, RefCounted);

public:
	int64_t level = 0;
	void set_level(int64_t p_level) { level = p_level; }
	int64_t get_level() const { return level; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_level", &MarshallsKnob::set_level);
		ClassDB::bind_method("get_level", &MarshallsKnob::get_level);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "level"), "set_level", "get_level");
	}
};

/// Not reference counted: whoever decodes it owns it.
class MarshallsPlain : public Object {
	ORMCLASS(MarshallsPlain, Object);

public:
	static int &alive() {
		static int count = 0;
		return count;
	}
	Variant payload;
	MarshallsPlain() { alive()++; }
	~MarshallsPlain() override { alive()--; }
	void set_payload(const Variant &p_payload) { payload = p_payload; }
	Variant get_payload() const { return payload; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_payload", &MarshallsPlain::set_payload);
		ClassDB::bind_method("get_payload", &MarshallsPlain::get_payload);
		ADD_PROPERTY(PropertyInfo(Variant::NIL, "payload", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT), "set_payload", "get_payload");
	}
};

/// Registered as abstract: cannot be created by name.
class MarshallsAbstract : public RefCounted {
	ORMCLASS(MarshallsAbstract, RefCounted);
};

class MarshallsObjects : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		ClassDB::register_class<MarshallsKnob>();
		ClassDB::register_class<MarshallsPlain>();
		ClassDB::register_abstract_class<MarshallsAbstract>();
		register_marshalls_types();
	}
};

TEST_F(MarshallsObjects, ByIdentifierArrivesAsStandIn) {
	Ref<MarshallsKnob> knob;
	knob.instantiate();
	const std::vector<uint8_t> bytes = encode_bytes(Variant(knob.ptr()));
	ASSERT_EQ(bytes.size(), 12u);
	EXPECT_EQ(decode_uint32(bytes.data()), 0x00010018u);
	EXPECT_EQ(decode_uint64(bytes.data() + 4), uint64_t(knob->get_instance_id()));

	Variant decoded;
	ASSERT_EQ(decode_bytes(bytes, decoded), OK);
	const EncodedObjectAsID *stand_in = Object::cast_to<EncodedObjectAsID>(decoded.get_validated_object());
	ASSERT_NE(stand_in, nullptr);
	EXPECT_EQ(stand_in->get_object_id(), knob->get_instance_id());
	// The script-facing property reads the same identifier.
	EXPECT_EQ(int64_t(stand_in->get("object_id")), int64_t(knob->get_instance_id()));

	// Identifier 0 reads as the null object.
	ASSERT_EQ(decode_bytes(words({ 0x00010018, 0, 0 }), decoded), OK);
	EXPECT_EQ(decoded.get_type(), Variant::OBJECT);
	EXPECT_EQ(decoded.get_validated_object(), nullptr);
}

TEST_F(MarshallsObjects, FreedObjectIsNil) {
	MarshallsPlain *plain = memnew(MarshallsPlain);
	const Variant value(plain);
	memdelete(plain);
	const std::vector<uint8_t> bytes = encode_bytes(value, true);
	EXPECT_EQ(bytes, words({ 0 }));
	Variant decoded = 5;
	ASSERT_EQ(decode_bytes(bytes, decoded), OK);
	EXPECT_EQ(decoded.get_type(), Variant::NIL);
}

TEST_F(MarshallsObjects, FullObjectsOnlyWhenAllowed) {
	Ref<MarshallsKnob> knob;
	knob.instantiate();
	knob->set_level(42);
	const std::vector<uint8_t> bytes = encode_bytes(Variant(knob.ptr()), true);
	EXPECT_EQ(decode_uint32(bytes.data()), 0x00000018u);

	Variant decoded;
	{
		ReportCapture capture;
		// Objects are refused by default.
		int used = 0;
		EXPECT_EQ(decode_variant(decoded, bytes.data(), int(bytes.size()), &used), ERR_UNAUTHORIZED);
		EXPECT_EQ(decoded.get_type(), Variant::NIL);
	}
	ASSERT_EQ(decode_bytes(bytes, decoded, true), OK);
	const MarshallsKnob *copy = Object::cast_to<MarshallsKnob>(decoded.get_validated_object());
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, knob.ptr());
	EXPECT_EQ(copy->get_level(), 42);

	// An empty class name reads as the null object.
	ASSERT_EQ(decode_bytes(words({ 24, 0 }), decoded, true), OK);
	EXPECT_EQ(decoded.get_type(), Variant::OBJECT);
	EXPECT_EQ(decoded.get_validated_object(), nullptr);
}

TEST_F(MarshallsObjects, ClassesThatCannotBeCreatedAreRefused) {
	Ref<MarshallsAbstract> abstract = memnew(MarshallsAbstract);
	ReportCapture capture;
	int len = 0;
	EXPECT_EQ(encode_variant(Variant(abstract.ptr()), nullptr, len, true), ERR_INVALID_PARAMETER);
	// Sent by identifier it still travels.
	EXPECT_EQ(encode_variant(Variant(abstract.ptr()), nullptr, len, false), OK);
	// In one pass the refusal leaves the array as it was.
	Vector<uint8_t> appended;
	appended.push_back(1);
	EXPECT_EQ(encode_variant_to(Variant(abstract.ptr()), appended, true), ERR_INVALID_PARAMETER);
	EXPECT_EQ(appended.size(), 1);

	// Reading a class name that cannot be created.
	std::vector<uint8_t> bytes = words({ 24, 17 });
	const char *name = "MarshallsAbstract";
	bytes.insert(bytes.end(), name, name + 17);
	bytes.resize(bytes.size() + 3 + 4, 0);
	Variant decoded;
	EXPECT_EQ(decode_bytes(bytes, decoded, true), ERR_INVALID_DATA);
}

TEST_F(MarshallsObjects, ObjectIsFreedWhenALaterPropertyFails) {
	MarshallsPlain *plain = memnew(MarshallsPlain);
	plain->set_payload(String("abcdefgh"));
	const std::vector<uint8_t> good = encode_bytes(Variant(plain), true);
	memdelete(plain);
	const int alive_before = MarshallsPlain::alive();

	Variant decoded;
	ASSERT_EQ(decode_bytes(good, decoded, true), OK);
	MarshallsPlain *copy = Object::cast_to<MarshallsPlain>(decoded.get_validated_object());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(String(copy->get_payload()), String("abcdefgh"));
	memdelete(copy);
	EXPECT_EQ(MarshallsPlain::alive(), alive_before);

	// Corrupt the last property's string length: the object is built, then
	// the property fails; the object must not outlive the failure.
	std::vector<uint8_t> bad = good;
	encode_uint32(0x7FFFFFF0, bad.data() + bad.size() - 12);
	ReportCapture capture;
	decoded = Variant();
	EXPECT_NE(decode_bytes(bad, decoded, true), OK);
	EXPECT_EQ(decoded.get_type(), Variant::NIL);
	EXPECT_EQ(MarshallsPlain::alive(), alive_before);
}

TEST_F(MarshallsObjects, PropertyCountIsBoundedByTheData) {
	std::vector<uint8_t> bytes = words({ 24, 14 });
	const char *name = "MarshallsKnob";
	bytes.insert(bytes.end(), name, name + 13);
	bytes.resize(bytes.size() + 3, 0);
	const std::vector<uint8_t> count = words({ 0x7FFFFFFF });
	bytes.insert(bytes.end(), count.begin(), count.end());
	ReportCapture capture;
	Variant decoded;
	EXPECT_EQ(decode_bytes(bytes, decoded, true), ERR_INVALID_DATA);
}

TEST_F(MarshallsObjects, NestedObjectsInContainers) {
	Ref<MarshallsKnob> knob;
	knob.instantiate();
	knob->set_level(7);
	Array array;
	array.push_back(Variant(knob.ptr()));
	Dictionary dict;
	dict[String("knob")] = array;
	Variant decoded;
	ASSERT_EQ(decode_bytes(encode_bytes(Variant(dict), true), decoded, true), OK);
	const Array inner = Dictionary(decoded)[String("knob")];
	const MarshallsKnob *copy = Object::cast_to<MarshallsKnob>(inner[0].get_validated_object());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->get_level(), 7);
}

} // namespace
