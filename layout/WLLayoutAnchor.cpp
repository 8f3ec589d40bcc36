namespace inkmere_layout { int Anchor = 0; }
