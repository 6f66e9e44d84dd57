/*
 * Pins the model table, the menu code rule and the notice catalogue to literal expected values.
 * The model tests read entries through model() and models(), the others call menu_code() and the
 * catalogue functions. A change to a label, a column layout or a message therefore has to be made
 * here as well.
 */
#include "fluidsuite/models.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fluidsuite/error.hpp"
#include "fluidsuite/notices.hpp"
#include "fluidsuite/setup.hpp"

namespace fluidsuite {
namespace {

// fluidcalc's rows and dialogue read these: the prompt label, the species of
// each row column (none for an always-0 column) and the count the file
// header records.
TEST(ModelInfo, RowLayoutAndPromptPerCode) {
  struct Case {
    int code;
    const char* label;
    std::vector<Species> species;  // before the trailing "none" columns
    int n;
  };
  const std::vector<Species> coh = {H2O, CO2, CO, CH4, H2, H2S};
  const std::vector<Species> cohs = {H2O, CO2, CO, CH4, H2, H2S, SO2, COS};
  // An empty species list means that no column of the row names a species: code 13 expects three
  // nullopt entries and an empty columns.
  const Case cases[] = {
      {7, "log(fo2)", coh, 8},
      {8, "log(fo2)", coh, 8},
      {9, "  X(O)  ", coh, 8},
      {10, "  X(O)  ", coh, 8},
      {11, "  X(O)  ", coh, 8},
      {12, "  X(O)  ", {H2O, CO2, CO, CH4, H2, H2S, O2, SO2, COS}, 12},
      {16, "  X(O)  ", {H2O, H2, O2}, 6},
      {17, "  X(O)  ", {H2O, H2, H2S, SO2}, 7},
      {19, "  X(O)  ", cohs, 11},
      {20, "  X(O)  ", cohs, 11},
      {23, "  X(O)  ", cohs, 11},
      {13, " X(H2)  ", {}, 3},
      {15, " X(H2)  ", {}, 3},
      {0, " X(CO2) ", {}, 3},
      {4, " X(CO2) ", {}, 3},
      {6, " X(CO2) ", {}, 3},
      {14, " X(CO2) ", {}, 3},
      {18, " X(CO2) ", {}, 3},
  };
  for (const Case& c : cases) {
    const ModelInfo& m = model(c.code);
    EXPECT_EQ(m.prompt_label, c.label) << c.code;
    EXPECT_EQ(m.row_columns, c.n) << c.code;
    // Stops the test on a wrong size, because the loop below indexes row_species up to n.
    ASSERT_EQ(m.row_species.size(), static_cast<std::size_t>(c.n)) << c.code;
    for (int k = 0; k < c.n; ++k) {
      // Past the listed species the expected value is nullopt. For code 17, with four species and
      // n = 7, columns 0 to 3 are H2O, H2, H2S and SO2, and 4 to 6 name none.
      const std::optional<Species> want =
          k < static_cast<int>(c.species.size()) ? std::optional<Species>(c.species[k]) : std::nullopt;
      EXPECT_EQ(m.row_species[k], want) << c.code << " column " << k;
    }
    EXPECT_EQ(m.columns, c.species) << c.code;
  }
}

TEST(ModelInfo, MenuPromptQuestionsAndHistory) {
  for (const ModelInfo& m : models()) {
    EXPECT_EQ(m.menu.size(), 56u) << m.code;
    // The name has to be a prefix of the menu text, so trimming may take characters from the end
    // only.
    EXPECT_EQ(m.menu.substr(0, m.name.size()), m.name) << m.code;
  }
  // This entry fills all 56 characters, so it has no padding to trim.
  EXPECT_EQ(model(12).menu, "X(O)-f(S2) GCOHS-fluid hybrid-EoS Quorvell & Tovald 1993");
  EXPECT_EQ(model(4).prompt, Prompt::pt);
  EXPECT_EQ(model(7).prompt, Prompt::buffered);
  EXPECT_EQ(model(19).prompt, Prompt::ptxs);
  EXPECT_EQ(model(20).prompt, Prompt::ptxc);
  EXPECT_EQ(model(0).prompt, Prompt::ptx);
  EXPECT_TRUE(model(7).asks.oxygen_buffer && model(7).asks.graphite && !model(7).asks.sulphur_buffer);
  EXPECT_TRUE(model(12).asks.sulphur_buffer && model(12).asks.graphite);
  EXPECT_TRUE(model(19).asks.xs && model(20).asks.xc);
  EXPECT_EQ(model(4).history, NodeHistory::previous_node);
  EXPECT_EQ(model(10).history, NodeHistory::chain);
  EXPECT_EQ(model(11).history, NodeHistory::chain);
  EXPECT_EQ(model(12).history, NodeHistory::none);
  // The nearest codes outside the range on either side, -1 and 24. Unlike menu_code(), model()
  // does not take a negative code as 0.
  EXPECT_THROW(model(-1), Error);
  EXPECT_THROW(model(kCodeCount), Error);
}

// The dialogue's menu takes codes below 0 as code 0; above the last code is no answer.
TEST(MenuCode, BelowZeroRunsAsCodeZero) {
  EXPECT_EQ(menu_code(-3), 0);
  EXPECT_EQ(menu_code(0), 0);
  EXPECT_EQ(menu_code(14), 14);
  EXPECT_EQ(menu_code(kLastCode), kLastCode);
  EXPECT_EQ(menu_code(kLastCode + 1), std::nullopt);
}

// Every number a model can raise is in the catalogue, with its meaning.
TEST(Catalogue, EveryNumberHasAnEntry) {
  // These are all 14 numbers of the catalogue, listed by hand: a new entry needs its number added
  // here to be covered.
  for (const int code : {0, 28, 35, 173, 175, 222, 403, 409, 410, 498, 501, 502, 678, 999}) {
    const CatalogueEntry* e = catalogue_entry(code);
    ASSERT_NE(e, nullptr) << code;
    EXPECT_EQ(e->code, code);
    EXPECT_FALSE(e->meaning.empty()) << code;
  }
  // 1 falls between the entries 0 and 28, so this checks that a gap gives nullptr and not the next
  // entry.
  EXPECT_EQ(catalogue_entry(1), nullptr);
  EXPECT_TRUE(catalogue_entry(403)->fatal);
  EXPECT_FALSE(catalogue_entry(222)->fatal);
  // This layout shows neither the values passed nor the routine, but its line breaks are part of
  // the text.
  EXPECT_EQ(catalogue_warning_text(173, 0, 8, "RFLUID"), "\n **warning kol173** invalid buffer choice \n\n");
  // Compares the first 43 characters, which end with the number; what follows them is left open.
  EXPECT_EQ(catalogue_error_text(999, 0.5, 0, "NOGGY").substr(0, 43), " **error kolrun** unspecified error ier=999");
}

}  // namespace
}  // namespace fluidsuite
