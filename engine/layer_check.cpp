// Linked with the whole of one engine layer and only the layers below it: a
// call that reaches into a higher layer leaves a symbol undefined and the
// build stops there.
int main() { return 0; }
