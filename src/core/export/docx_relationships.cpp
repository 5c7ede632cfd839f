/*
 * Keeps a part's relationships in one growing list and turns it into XML. The id answered on
 * adding goes into the part's own XML, so rendering comes after the last addition.
 */
#include "core/export/docx_relationships.hpp"

#include "core/export/html_escape.hpp"

namespace vorin {

std::string docx_add_relationship(DocxRelationships& rels, std::string_view type, std::string target,
                                  bool external) {
  // Numbered by list position from 1, so removing an entry would let a later id repeat an existing
  // one.
  std::string id = "rId" + std::to_string(rels.items.size() + 1);
  rels.items.push_back({id, std::string(type), std::move(target), external});
  return id;
}

std::string render_docx_relationships(const DocxRelationships& rels) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const DocxRelationship& rel : rels.items) {
    out += "<Relationship Id=\"" + rel.id + "\" Type=\"";
    // A full address is written as it stands; a short type such as "styles" gets the office
    // prefix.
    if (rel.type.starts_with("http")) out += rel.type;
    else out += "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + rel.type;
    out += "\" Target=\"";
    html_escape_to(out, rel.target);
    out += rel.external ? "\" TargetMode=\"External\"/>" : "\"/>";
  }
  out += "</Relationships>";
  return out;
}

std::string docx_link_target(std::string_view url) {
  static constexpr char hex[] = "0123456789ABCDEF";
  static constexpr std::string_view refused = " \"<>\\^`{|}";
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    const auto byte = static_cast<unsigned char>(ch);
    // A space, 0x20, becomes "%20". "%" itself passes through, so existing escapes are not encoded
    // twice.
    if (byte < 0x20 || byte == 0x7F || refused.find(ch) != std::string_view::npos) {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace vorin
