/* FLUIDSUITE_API marks what the library offers its users: its public classes
   and functions, the C interface among them. Everything else is compiled
   with hidden visibility, so the shared library exports these alone. */
#ifndef FLUIDSUITE_EXPORT_H
#define FLUIDSUITE_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define FLUIDSUITE_API __attribute__((visibility("default")))
#else
#define FLUIDSUITE_API
#endif

#endif
