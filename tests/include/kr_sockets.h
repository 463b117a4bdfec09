/* Test declarations of the sockets commands (link names; see kr.h). */
#ifndef KR_SOCKETS_H
#define KR_SOCKETS_H

Str _fdottedip(int IP);
int _fcounthostips(Str host_name);
int _fhostip(int host_index);
int _fcreateudpstream(int port);
void _fcloseudpstream(int udp_stream);
void _fsendudpmsg(int udp_stream, int dest_ip, int dest_port);
int _frecvudpmsg(int udp_stream);
int _fudpstreamip(int udp_stream);
int _fudpstreamport(int udp_stream);
int _fudpmsgip(int udp_stream);
int _fudpmsgport(int udp_stream);
void _fudptimeouts(int recv_timeout);
int _fopentcpstream(Str server, int server_port, int local_port);
void _fclosetcpstream(int tcp_stream);
int _fcreatetcpserver(int port);
void _fclosetcpserver(int tcp_server);
int _faccepttcpstream(int tcp_server);
int _ftcpstreamip(int tcp_stream);
int _ftcpstreamport(int tcp_stream);
void _ftcptimeouts(int read_millis, int accept_millis);

#endif
