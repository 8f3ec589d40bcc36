namespace inkmere_rtf { int Anchor = 0; }
