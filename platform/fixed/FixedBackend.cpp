// Deterministic test backend; the surfaces and fakes live beside this file.
namespace inkmere_fixed_backend { int Anchor = 0; }
