// JSON forms of the document records: written keys, and the patch's states.

#include "core/documents/document_records.hpp"

#include <gtest/gtest.h>

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

TEST(DocumentRecords, Written) {
  DocMeta meta;
  meta.id = "d1";
  meta.title = "T";
  // Set to show that a kept key stays out of the written JSON: neither the outer object nor its
  // inner meta object mentions compile below.
  meta.kept["compile"] = false;
  EXPECT_EQ(to_json_string(DocRead{meta, "Body", "h"}),
            "{\"meta\":{\"id\":\"d1\",\"title\":\"T\",\"label\":null,\"status\":null,\"synopsis\":null,"
            "\"keywords\":[],\"target\":null,\"meta\":{},\"trashed_from\":null},\"body\":\"Body\",\"hash\":\"h\"}");
  EXPECT_EQ(to_json_string(WriteResult(WriteBusy{})), "{\"kind\":\"busy\"}");
  // An absent stamp leaves the sync_save key out altogether, unlike the empty optionals in DocMeta
  // above, which are written as null.
  EXPECT_EQ(to_json_string(WriteResult(WriteWritten{"h", {3, 9}, std::nullopt})),
            "{\"kind\":\"written\",\"hash\":\"h\",\"counts\":{\"words\":3,\"chars\":9}}");
  EXPECT_EQ(to_json_string(WriteResult(WriteWritten{"h", {3, 9}, SyncSaveStamp{"i", 2}})),
            "{\"kind\":\"written\",\"hash\":\"h\",\"counts\":{\"words\":3,\"chars\":9},"
            "\"sync_save\":{\"instance\":\"i\",\"generation\":2}}");
  EXPECT_EQ(to_json_string(AssetAdded{{"_assets/a.png", 10, 2, 3, "png", 1}, true, false, false}),
            "{\"asset\":{\"path\":\"_assets/a.png\",\"bytes\":10,\"width\":2,\"height\":3,\"format\":\"png\","
            "\"refs\":1},\"deduped\":true,\"converted\":false,\"large\":false}");
}

// Shows which fields tell null from absent. For label and compile, null is a state of its own, so
// a patch must not fold it into a missing key; for keywords the two read the same.
TEST(DocumentRecords, PatchStates) {
  auto read = [](const char* text) { return read_json_text<MetaPatch>(text); };
  EXPECT_NE(read("{\"label\":null}").value(), read("{}").value());
  EXPECT_EQ(read("{\"keywords\":null}").value(), read("{}").value());
  EXPECT_NE(read("{\"compile\":null}").value(), read("{\"compile\":false}").value());
  EXPECT_NE(read("{\"compile\":null}").value(), read("{}").value());
  // A patch may also come as an array filled by position, where the first element is the label.
  // The outer optional says the field was given, the inner one holds its value.
  EXPECT_EQ(read("[\"draft\"]").value().label, std::optional<std::optional<std::string>>("draft"));
  EXPECT_FALSE(read("[1,2,3,4,5,6,7,8]").ok());
}

}  // namespace
}  // namespace vorin
