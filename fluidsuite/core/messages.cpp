/*
 * Builds the console text of model messages and files it in a Report. error_text and warning_text
 * pick a Fortran-style layout by code, while freeform_text joins a list of items into one record.
 * warn and notice pass the finished text to Report::note and return; error and stop_with pass it
 * to Report::stop, which records it and then throws ModelStop.
 */
#include "fluidsuite/core/messages.hpp"

namespace fluidsuite::detail {

namespace {

// The routine's name as the catalogue shows it (A6), without its padding.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The result still points into the caller's characters, so it must not outlive them; text of
  // blanks alone comes back empty.
  return text;
}

}  // namespace

// Texts are shown as A6: their first six characters, blank-padded.

std::string error_text(int code, double real_value, int int_value, std::string_view text) {
  // The layouts are static, so their format strings are parsed on first use and not again for
  // later messages.
  static const common::Layout kKol028(
      R"((/, " **error kol028** invalid buffer choice (", I3, ") in", " routine: ", A6, /))");
  static const common::Layout kKolrun(
      R"((" **error kolrun** unspecified error ier=", I3, " real=", G13.6, " i=", I5, " char=", A6))");
  std::string out;
  if (code == 28) {
    // Values must be listed in the order of the layout's edit descriptors: I3 takes int_value, A6
    // takes text. real_value has no place in this message.
    kKol028.write(out, {int_value, text});
  } else {
    kKolrun.write(out, {code, real_value, int_value, text});
  }
  return out;
}

std::string warning_text(int code, double real_value, int int_value, std::string_view text) {
  static const common::Layout kKol035(
      R"((/, " **warning kol035** ", A6, " is only for pure fluids", /, " XCO2 will be reset to: ", F4.2, /))");
  static const common::Layout kKol173(R"((/, " **warning kol173** invalid buffer choice ", /))");
  static const common::Layout kKol175(
      R"((/, " **warning kol175** speciation routine ", A6, " did", " not converge ", /, " possibly due to graphite super-", "saturation. ier = ", I1, " real = ", G16.5, /))");
  static const common::Layout kUnspecified(
      R"((/, " **warning unspecified** ier =", I3, " routine ", A6, " r = ", G12.6, " int = ", I9, /))");
  std::string out;
  switch (code) {
    case 35:
      // Here real_value is the XCO2 shown, so 1.0 prints as 1.00 under F4.2.
      kKol035.write(out, {text, real_value});
      break;
    case 173:
      kKol173.write(out, {});
      break;
    case 175:
      kKol175.write(out, {text, int_value, real_value});
      break;
    default:
      kUnspecified.write(out, {code, text, real_value, int_value});
      break;
  }
  return out;
}

std::string freeform_text(std::initializer_list<common::Value> items) {
  std::string out;
  common::freeform(out, items);
  return out;
}

void error(Report& r, int code, double real_value, int int_value, std::string_view text) {
  r.stop(code, trimmed(text), error_text(code, real_value, int_value, text));
}

void warn(Report& r, int code, double real_value, int int_value, std::string_view text) {
  r.note(code, trimmed(text), warning_text(code, real_value, int_value, text));
}

void notice(Report& r, std::string_view routine, std::initializer_list<common::Value> items) {
  // Code 0 marks a notice without a catalogue number.
  r.note(0, routine, freeform_text(items));
}

void stop_with(Report& r, int code, std::string_view routine,
               std::initializer_list<common::Value> items) {
  r.stop(code, routine, freeform_text(items));
}

}  // namespace fluidsuite::detail
