/* Stubs that report no CPU features and ignore the type they are given. */
int wu_DetectCPU(void) { return 0; }
void wu_SetCPUType(int Flags) { (void)Flags; }
