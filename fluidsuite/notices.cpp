/*
 * Holds the catalogue of numbered notices as a compile-time table and finds entries in it by
 * binary search, which relies on the table being sorted by code. The two text functions do not
 * consult the table: they hand their arguments to the message code in detail. A label changed here
 * therefore does not pass through them into the console texts.
 */
#include "fluidsuite/notices.hpp"

#include <algorithm>
#include <array>

#include "fluidsuite/core/messages.hpp"

namespace fluidsuite {

namespace {

// Each entry gives code, label, fatal, raised_by and meaning, in that order. The size is written
// out, so adding an entry means raising 14 too. A size larger than the list would add default
// entries with code 0 after 999, which the sort check below rejects at compile time.
constexpr std::array<CatalogueEntry, 14> kCatalogue{{
    {0, "", false, "every model; routine \"fluidsuite\" for the library's own notices",
     "a model's own message (free-form), or a notice of the library (Notice::console false): "
     "conditions or a composition outside the model, outside a fit's range, a result outside the "
     "recommended range, water on the other branch than its stable phase, a value that is not a number; "
     "and the summary of a code 19/20 node the fallback solved (routine \"XOXSRK\", console true: "
     "the console prints the warnings it sums up)"},
    {28, "**error kol028**", true, "codes 7, 8 (fo2buf, \"COHHYB\")",
     "oxygen buffer choice outside 1 to 5; a checked Setup never leaves one"},
    {35, "**warning kol035**", false, "code 4 (\"BRMRK\")",
     "Bottinga & Richet is for pure CO2 only: the composition is reset to X(CO2) = 1, once per fluid"},
    {173, "**warning kol173**", false, "the fluidcalc dialogue (\"RFLUID\")",
     "oxygen buffer choice outside 1 to 5: the dialogue asks again"},
    {175, "**warning kol175**", false, "codes 19, 20 (\"XOXSRK\")",
     "the speciation did not converge, or ended on no composition that meets X(O) and X(S) or X(C): "
     "the fractions are not a number (status no composition)"},
    {222, "**warning kol222**", false, "codes 7, 8 (\"cohgra\", \"cohhyb\")",
     "the buffer's f(O2) is beyond graphite saturation at this P and T: the model assumes pure CO2 "
     "(status pure CO2 assumed)"},
    {403, "**error kol403**", true, "code 4 (\"brvol\")", "the volume iteration did not converge in 51 steps"},
    {409, "**error kol409**", true, "code 4 (\"polint\")", "more than 40 points in the Romberg extrapolation"},
    {410, "**error kol410**", true, "code 4 (\"qromb\")", "the Romberg integral of the volume did not converge in 20 stages"},
    {498, "**error kol498**", true, "code 4 (\"polint\")", "two equal abscissae in the Romberg extrapolation"},
    {501, "**warning unspecified** ier =501", false, "codes 12 (\"COHSGR\"), 19, 20 (\"XOXSRK\")",
     "a Newton solve of the species ran out of steps; the model goes on from its last iterate "
     "(codes 19, 20: where the fallback then solved the node, the result sums them up in one notice)"},
    {502, "**warning unspecified** ier =502", false, "code 12 (\"COHSGR\")",
     "more than 100 passes of the fugacity-coefficient loop (raised on every further pass, up to 1000)"},
    {678, "**warning kol678**", false, "code 1, the Kerrick & Jacobs mixing rule (\"HSMRK\")",
     "P and T outside the range of the HSMRK mixing rule (a negative cross term): the cross terms are taken as 0"},
    {999, "**error kolrun** unspecified error ier=999", true,
     "code 14 (\"NOGGY\"), code 5's CO2 (\"CRKCO2\"), codes 7, 8 (\"COHGRA\", \"COHHYB\")",
     "code 14 has no model; the CORK CO2 cubic has no root; the graphite-buffered speciation did not converge"},
}};

// Keeps an entry out of numerical order from compiling, since the search could then miss it. Equal
// neighbours pass this check, and a lookup would return the first of them, so enter each number
// once.
static_assert(std::is_sorted(kCatalogue.begin(), kCatalogue.end(),
                             [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.code < b.code; }));

}  // namespace

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

const CatalogueEntry* catalogue_entry(int code) {
  // Finds the first entry whose code is not below the one asked, which need not be a match: 174
  // lands on 175, and 1000 on end().
  const auto at = std::lower_bound(kCatalogue.begin(), kCatalogue.end(), code,
                                   [](const CatalogueEntry& e, int c) { return e.code < c; });
  // The test against end() has to come first, as end() must not be dereferenced. The code
  // comparison then turns a near miss such as 174 into nullptr.
  return at != kCatalogue.end() && at->code == code ? &*at : nullptr;
}

std::string catalogue_warning_text(int code, double real_value, int int_value, std::string_view routine) {
  return detail::warning_text(code, real_value, int_value, routine);
}

// The caller chooses between this and the warning text; the entry's fatal flag is not looked at
// here.
std::string catalogue_error_text(int code, double real_value, int int_value, std::string_view routine) {
  return detail::error_text(code, real_value, int_value, routine);
}

}  // namespace fluidsuite
