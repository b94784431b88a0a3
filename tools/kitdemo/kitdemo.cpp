// Placeholder until the kit's widgets exist.
int main() { return 0; }
