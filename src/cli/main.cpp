// scrivlet-cli: placeholder until the conversion run lands.
int main() { return 0; }
