// The catalogue of the numbered notices an evaluation raises (Notice::code):
// what each number means, which models raise it, and whether it ends the
// evaluation. Code 0 is a model's own message or the library's own notice.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "fluidsuite/export.h"

namespace fluidsuite {

struct CatalogueEntry {
  int code = 0;
  std::string_view label;      // as the console shows it: "**warning kol175**", "**error kol403**"
  bool fatal = false;          // a stop: status stopped, Result::message_code = code
  std::string_view raised_by;  // the EoS codes and the routine named in the text
  std::string_view meaning;    // what it says about the result
};

// Every numbered notice, by number.
FLUIDSUITE_API std::span<const CatalogueEntry> catalogue();
// The entry of `code`, or nullptr for a number the catalogue does not hold.
FLUIDSUITE_API const CatalogueEntry* catalogue_entry(int code);

// The console texts of the catalogue's layouts, exactly as the models write
// them: a warning (35, 173, 175; any other number in the unspecified
// warning's layout) and a fatal message (28; any other number in the
// unspecified error's layout, "**error kolrun**"). `routine` is shown in six
// columns; the real and whole values are those the layout shows.
FLUIDSUITE_API std::string catalogue_warning_text(int code, double real_value, int int_value,
                                                  std::string_view routine);
FLUIDSUITE_API std::string catalogue_error_text(int code, double real_value, int int_value,
                                                std::string_view routine);

}  // namespace fluidsuite
