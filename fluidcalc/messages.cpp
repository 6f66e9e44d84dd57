/*
 * Formats numbered errors and warnings into console records. The code picks a fixed layout, and
 * codes without their own get a general one that prints the code with the other arguments. Fatal
 * paths write first and then throw FatalStop, so control does not come back to the caller, while
 * warnings return normally.
 */
#include "fluidcalc/messages.hpp"

namespace fluidcalc {

// Texts are shown as A6: their first six characters, blank-padded.

void error(FluidState& st, int code, double real_value, int int_value, std::string_view text) {
  static const common::Layout kKol028(
      R"((/, " **error kol028** invalid buffer choice (", I3, ") in", " routine: ", A6, /))");
  static const common::Layout kKolrun(
      R"((" **error kolrun** unspecified error ier=", I3, " real=", G13.6, " i=", I5, " char=", A6))");
  if (code == 28) {
    // Values must follow the order of the layout's fields, here I3 then A6; real_value is not
    // shown for this code.
    kKol028.write(*st.console, {int_value, text});
  } else {
    kKolrun.write(*st.console, {code, real_value, int_value, text});
  }
  throw common::FatalStop{};
}

void warn(FluidState& st, int code, double real_value, int int_value, std::string_view text) {
  static const common::Layout kKol035(
      R"((/, " **warning kol035** ", A6, " is only for pure fluids", /, " XCO2 will be reset to: ", F4.2, /))");
  static const common::Layout kKol173(R"((/, " **warning kol173** invalid buffer choice ", /))");
  static const common::Layout kKol175(
      R"((/, " **warning kol175** speciation routine ", A6, " did", " not converge ", /, " possibly due to graphite super-", "saturation. ier = ", I1, " real = ", G16.5, /))");
  static const common::Layout kUnspecified(
      R"((/, " **warning unspecified** ier =", I3, " routine ", A6, " r = ", G12.6, " int = ", I9, /))");
  switch (code) {
    case 35:
      // Only prints real_value as the reset figure; the fraction in the state is not changed here.
      kKol035.write(*st.console, {text, real_value});
      break;
    case 173:
      kKol173.write(*st.console, {});
      break;
    case 175:
      // The integer goes before the real, unlike the parameter order, because I1 precedes G16.5 in
      // the layout.
      kKol175.write(*st.console, {text, int_value, real_value});
      break;
    default:
      kUnspecified.write(*st.console, {code, text, real_value, int_value});
      break;
  }
}

void stop_with(FluidState& st, std::initializer_list<common::Value> items) {
  // The record has to be written before the throw, as nothing after it runs.
  common::freeform(*st.console, items);
  throw common::FatalStop{};
}

}  // namespace fluidcalc
