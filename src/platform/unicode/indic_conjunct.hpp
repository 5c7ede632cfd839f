#pragma once
// The Indic_Conjunct_Break property (Unicode 15.1), which the grapheme rule
// GB9c needs and which ICU 72 (Unicode 15.0) does not carry. Derived from
// ICU's Indic_Syllabic_Category, Script and Grapheme_Cluster_Break values.

namespace vorin {

enum class IndicConjunctBreak { None, Linker, Consonant, Extend };

// Linker: the viramas, Consonant: the consonants of Bengali, Devanagari,
// Gujarati, Malayalam, Oriya and Telugu; Extend: grapheme Extend and ZWJ
// characters other than the linkers.
IndicConjunctBreak indic_conjunct_break(char32_t c);

}  // namespace vorin
