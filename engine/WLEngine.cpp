namespace inkmere_engine { int Anchor = 0; }
